// Start-up, main loop and shut-down (main.cpp).
#pragma once

void initgraphic();
void env_check();
[[noreturn]] void run();
void early_exit();
