/*
 * Tests how a key script turns into a list of ScriptStep values: key presses, waits and screen
 * shots. Tables pair each script with the exact steps wanted, or with a fragment that the one-line
 * error must contain. The last test covers the stage before parsing, where the option text is
 * either the script itself or, after an "@", the name of a file holding it.
 */
#include "platform/headless/key_script.h"

#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "platform/temp_folder.h"

namespace velka {
namespace {

using Kind = ScriptStep::Kind;

// These three helpers set the fields a kind does not use to zero or empty, because the tests
// compare whole steps for equality.
ScriptStep Key(int key) { return {Kind::kKey, key, 0, {}}; }
ScriptStep Wait(double seconds) { return {Kind::kWait, 0, seconds, {}}; }
ScriptStep Shot(const char* name) { return {Kind::kShot, 0, 0, name}; }

TEST(KeyScript, ParsesCharactersNamesWaitsAndShots) {
  struct Case {
    const char* script;
    std::vector<ScriptStep> want;
  };
  // Keys that have no character are written as 0x100 combined with a code, so F1 is 0x100 | 59 =
  // 315 and cannot collide with a character in 0 to 255. Names ignore case, "{{" gives one literal
  // brace, a lone "}" is an ordinary key, and line breaks yield no step. A UTF-8 sequence becomes
  // a single key.
  const Case cases[] = {
      {"", {}},
      {"ab", {Key('a'), Key('b')}},
      {"{ENTER}", {Key(13)}},
      {"{enter}{Esc}", {Key(13), Key(27)}},
      {"{SPACE}{TAB}{BACKSPACE}", {Key(32), Key(9), Key(8)}},
      {"{F1}{F10}{F11}{F12}", {Key(0x100 | 59), Key(0x100 | 68), Key(0x100 | 133), Key(0x100 | 134)}},
      {"{UP}{DOWN}{LEFT}{RIGHT}", {Key(0x100 | 72), Key(0x100 | 80), Key(0x100 | 75), Key(0x100 | 77)}},
      {"{HOME}{END}{PGUP}{PGDN}{INS}{DEL}",
       {Key(0x100 | 71), Key(0x100 | 79), Key(0x100 | 73), Key(0x100 | 81), Key(0x100 | 82), Key(0x100 | 83)}},
      {"{CTRL-LEFT}{CTRL-RIGHT}{CTRL-HOME}{CTRL-END}{CTRL-PGUP}{CTRL-PGDN}",
       {Key(0x100 | 115), Key(0x100 | 116), Key(0x100 | 119), Key(0x100 | 117), Key(0x100 | 132),
        Key(0x100 | 118)}},
      {"GO{ENTER}{WAIT 2.5}q", {Key('G'), Key('O'), Key(13), Wait(2.5), Key('q')}},
      {"{WAIT 0}{wait  3 }", {Wait(0), Wait(3)}},
      {"{SHOT run.png}", {Shot("run.png")}},
      {"{{x}", {Key('{'), Key('x'), Key('}')}},
      {"a\r\nb\n", {Key('a'), Key('b')}},
      {"\xE2\x88\x9A\xC2\xB2", {Key(0xFB), Key(0xFD)}},  // UTF-8 of the root sign and the square
  };
  for (const Case& c : cases) {
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(ParseKeyScript(c.script, &steps, &error)) << c.script << ": " << error;
    EXPECT_EQ(steps, c.want) << c.script;
  }
}

TEST(KeyScript, BadScriptsGiveOneLineNamingTheFault) {
  struct Case {
    const char* script;
    const char* named;  // must appear in the message
  };
  // Names that take no argument refuse one, as in "{ENTER 2}", and WAIT refuses a negative time
  // although 0 is valid.
  const Case cases[] = {
      {"ab{RETURN}", "{RETURN}"}, {"{F13}", "{F13}"},         {"{F0}", "{F0}"},
      {"{}", "{}"},               {"{ENTER 2}", "{ENTER 2}"}, {"{WAIT}", "WAIT"},
      {"{WAIT soon}", "soon"},    {"{WAIT -1}", "-1"},        {"{SHOT}", "SHOT"},
      {"abc{ENTER", "\"{\""},     {"\xE2\x82\xAC", "no DOS key"},  // the euro sign is not in the code page
  };
  for (const Case& c : cases) {
    std::vector<ScriptStep> steps;
    std::string error;
    EXPECT_FALSE(ParseKeyScript(c.script, &steps, &error)) << c.script;
    EXPECT_NE(error.find(c.named), std::string::npos) << c.script << " gave: " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

TEST(KeyScript, OptionTextIsTheScriptOrTheNamedFile) {
  test::TempFolder folder;
  folder.Write("keys.txt", "M44{ENTER}\nGO{ENTER}\n");
  std::string text, error;
  // The division binds before the plus, so the full path is built first and "@" is put in front of
  // it. The loaded text keeps its line breaks; dropping them is left to ParseKeyScript.
  ASSERT_TRUE(LoadKeyScriptText("@" + folder / "keys.txt", &text, &error)) << error;
  EXPECT_EQ(text, "M44{ENTER}\nGO{ENTER}\n");
  ASSERT_TRUE(LoadKeyScriptText("Q{ENTER}", &text, &error));
  EXPECT_EQ(text, "Q{ENTER}");
  EXPECT_FALSE(LoadKeyScriptText("@" + folder / "missing.txt", &text, &error));
  EXPECT_NE(error.find("missing.txt"), std::string::npos) << error;
}

}  // namespace
}  // namespace velka
