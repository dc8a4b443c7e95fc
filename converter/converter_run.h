#pragma once

// The whole program behind main(): arguments in, lines through, exit status out.

#include <cstdio>
#include <string_view>
#include <vector>

namespace vermatik {

inline constexpr int kExitConverted = 0;    // every line converted
inline constexpr int kExitLinesFailed = 1;  // some lines failed, all others converted
inline constexpr int kExitUsage = 2;        // usage error, a file that cannot be read, no grid

// args without the program name. Standard input is `in`, standard output `out`, messages go
// to `err`.
int RunConverter(const std::vector<std::string_view>& args, std::FILE* in, std::FILE* out,
                 std::FILE* err);

}  // namespace vermatik
