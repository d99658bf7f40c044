// The help screens (help.cpp).
#pragma once

void help();
