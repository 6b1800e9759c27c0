#pragma once

// What a fuzz target that runs the game does before each run, so that it starts as a fresh
// launch would: the run's state is its own context's, and the save folder holds nothing.

#include <filesystem>
#include <system_error>

inline void ForgetTheLastLaunch(const std::filesystem::path& saves) {
  std::error_code ignored;
  std::filesystem::remove_all(saves, ignored);
  std::filesystem::create_directories(saves, ignored);
}
