// Reading one mCIF file as it is: its defects mended with a warning, what
// it gives taken into the model, a file refused with the reason where its
// meaning is lost or it asks for more than the readers' tables hold.
#pragma once

#include "import/structure.h"

#include <string>

namespace mcif {

bool read_file(const std::string& path, Structure& st, std::string& why);

} // namespace mcif
