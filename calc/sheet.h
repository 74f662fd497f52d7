// A sheet: the ordered lines that the user types into the phone's service menu.
#pragma once

#include <string>
#include <vector>

// Lines of UTF-8 text without line breaks, possibly empty.
using TSheet = std::vector<std::string>;
