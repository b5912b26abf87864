// Included before every source of the program logic (frame, text, picture, rip): the logic
// reaches the host only through the platform, so direct host calls are compile errors here.
// The standard headers come first so that their own declarations stay untouched.
#pragma once

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#pragma GCC poison fopen freopen printf puts getenv system time clock
