// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A word model is checked before presage opens it: presage asserts, and so
// ends the whole program, when an n-gram's count exceeds the count of the
// shorter n-gram it extends, and a damaged file would do just that.
#include <string>

namespace quorvane {

// Empty when presage can read the n-gram database at `path` safely; else what
// is wrong with it, as one sentence for a person. Reads the file only.
std::string wordModelProblem(const std::string& path);

}  // namespace quorvane
