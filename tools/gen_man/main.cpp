// gen_man: writes a program's manual page from a template and the program's own --help, so
// the page lists exactly the options the program takes.
//   gen_man PROGRAM TEMPLATE OUTPUT DATE
// The template's @SYNOPSIS@ and @OPTIONS@ lines become the option table in roff; @VERSION@
// and @DATE@ are replaced where they stand. Exit 0, or 1 with one line on stderr.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/gen_man/ManPage.hpp"

namespace {

bool Capture(const std::string& command, std::string& out) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return false;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  return pclose(pipe) == 0;
}

std::string ShellQuoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

int Fail(const std::string& problem) {
  std::fprintf(stderr, "gen_man: %s\n", problem.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return Fail("usage: gen_man PROGRAM TEMPLATE OUTPUT DATE");
  const std::string program = argv[1], templatePath = argv[2], outputPath = argv[3], date = argv[4];

  std::string help, version;
  if (!Capture(ShellQuoted(program) + " --help", help)) return Fail(program + " --help failed");
  if (!Capture(ShellQuoted(program) + " --version", version)) return Fail(program + " --version failed");
  // "mintfall 0.1.0\n" -> "0.1.0"
  while (!version.empty() && (version.back() == '\n' || version.back() == ' ')) version.pop_back();
  version = version.substr(version.rfind(' ') + 1);

  mf::ManPage page;
  if (std::string error; !page.ReadHelp(help, error)) return Fail(program + ": " + error);

  std::ifstream in(templatePath, std::ios::binary);
  if (!in) return Fail("cannot read " + templatePath);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (text.find("@OPTIONS@\n") == std::string::npos) return Fail(templatePath + ": no @OPTIONS@ line");
  ReplaceAll(text, "@SYNOPSIS@\n", page.SynopsisRoff());
  ReplaceAll(text, "@OPTIONS@\n", page.OptionsRoff());
  ReplaceAll(text, "@VERSION@", version);
  ReplaceAll(text, "@DATE@", date);

  std::ofstream out(outputPath, std::ios::binary);
  out << text;
  out.close();
  if (!out) return Fail("cannot write " + outputPath);
  return 0;
}
