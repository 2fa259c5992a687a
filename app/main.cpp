// velka: host options, choice of platform, then the system's own start-up.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::puts("usage: velka [--headless] [--input auto|mic|file:PATH|tone:HZ|noise|sweep]\n"
                "             [--keys TEXT|@FILE] [--screenshot PATH.png] [--transcript PATH] [--scale N]\n"
                "             [--lpt PATH] [--drive X=DIR] [--no-card] [--help] [--] [OK | GO | LOAD name]");
      return 0;
    }
  }
  std::fputs("velka: the program's start-up is not built yet\n", stderr);
  return 1;
}
