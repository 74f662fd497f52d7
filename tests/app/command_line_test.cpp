// The command line's answers: --help and --version on the output stream with exit code 0, any
// other argument refused on the error stream with exit code 2, none opens the window.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "command_line.h"

namespace {

struct Answer {
  std::optional<int> exit_code;
  std::string out;
  std::string err;
};

Answer AnswerTo(std::vector<const char*> args) {
  args.insert(args.begin(), "zelvane");
  std::ostringstream out, err;
  Answer answer;
  answer.exit_code = AnswerCommandLine(static_cast<int>(args.size()), args.data(), out, err);
  answer.out = out.str();
  answer.err = err.str();
  return answer;
}

TEST(CommandLine, NoArgumentsOpensTheWindow) {
  const Answer answer = AnswerTo({});
  EXPECT_FALSE(answer.exit_code.has_value());
  EXPECT_EQ(answer.out, "");
  EXPECT_EQ(answer.err, "");
  std::ostringstream out, err;
  EXPECT_FALSE(AnswerCommandLine(0, nullptr, out, err).has_value());
}

TEST(CommandLine, VersionAndHelpAnswerOnTheOutput) {
  const Answer version = AnswerTo({"--version"});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.out, std::string("zelvane ") + ZELVANE_VERSION + "\n");
  EXPECT_EQ(version.err, "");

  const Answer help = AnswerTo({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_EQ(help.out.rfind("usage: zelvane [--help | --version]\n", 0), 0u) << help.out;
  EXPECT_NE(help.out.find("--version  show the version"), std::string::npos);
  EXPECT_EQ(help.err, "");
}

TEST(CommandLine, AnyOtherArgumentIsRefusedInOneLine) {
  struct Case {
    std::vector<const char*> args;
    std::string refused;
  };
  const std::vector<Case> cases = {
      {{"-h"}, "-h"},
      {{"--HELP"}, "--HELP"},
      {{"--version=1"}, "--version=1"},
      {{""}, ""},
      {{"--"}, "--"},
      {{"opcode.txt"}, "opcode.txt"},
      {{"-platform", "offscreen"}, "-platform"},
      {{"--version", "--help"}, "--help"},
      {{"--help", "x"}, "x"},
  };
  for (const Case& c : cases) {
    const Answer answer = AnswerTo(c.args);
    SCOPED_TRACE(c.refused);
    EXPECT_EQ(answer.exit_code, 2);
    EXPECT_EQ(answer.out, "");
    EXPECT_EQ(answer.err, "zelvane: unexpected argument '" + c.refused +
                              "'; usage: zelvane [--help | --version]\n");
  }
}

// An answer that cannot be written is no success.
TEST(CommandLine, AnUnwritableOutputFails) {
  for (const char* arg : {"--help", "--version"}) {
    std::ostream out(nullptr);
    std::ostringstream err;
    const char* args[] = {"zelvane", arg};
    EXPECT_EQ(AnswerCommandLine(2, args, out, err), 1);
    EXPECT_EQ(err.str(), std::string("zelvane: the answer to ") + arg + " could not be written\n");
  }
}

}  // namespace
