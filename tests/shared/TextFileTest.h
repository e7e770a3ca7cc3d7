// What the log streams' suites share: the program's sizes, a recognisable text, and a fixture
// that runs each test in a fresh directory of its own and captures the streams' diagnostics.
#pragma once

#include "TestHooks.h"
#include "TestSupport.h"
#include "TextFile.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace yox::test::textfile {

inline constexpr int kLineBuffer = 350; // what the program passes
inline constexpr std::size_t kMaxLine = kLineBuffer - 1;
inline constexpr std::size_t kBlock = kTextFileBufferSize;

// A recognisable run of n characters, so pieces that come back out of order or shifted show.
inline std::string Pattern(std::size_t n, std::size_t seed = 0) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i)
        s += static_cast<char>('a' + (i + seed) % 26);
    return s;
}

// Each test runs in its own fresh directory, since the program opens its log by relative name.
class TextFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetTextFileDiagnosticSink([this](std::string_view line) { m_diag.emplace_back(line); });
    }

    void TearDown() override { SetTextFileDiagnosticSink(nullptr); }

    yox::drive::TempWorkDir m_dir{"textfile"};
    std::vector<std::string> m_diag;
};

} // namespace yox::test::textfile
