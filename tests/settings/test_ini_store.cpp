/*
 * Runs the settings store's free functions against real files in a test folder and compares
 * results byte for byte. The functions share one loaded copy: OpenIniFile fills it, the Read,
 * Write and Delete calls work on it in memory, WriteIniFile puts it on disk and CloseIniFile drops
 * it. Tables of cases pin down how lines are looked up, parsed as numbers and changed; single
 * tests then cover the life of the copy, long lines, locales, and paths that cannot be read or
 * written. The order open, change, write, close matters, as a change that is not written never
 * reaches the disk.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <clocale>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>

#include "settings/IniStore.h"
#include "tests/support/TestEnvironment.h"

namespace {

class IniStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fresh folder, also when every test runs in one process.
    dir = testenv::homeFolder() + "/.config";
    // Files left by an earlier test, such as other.ini, would break the check in the failed-write
    // test that the settings file stands alone in the folder.
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    path = dir + "/com.vantorel.cardolino.ini";
    cpath = path.toStdString();
  }
  // The copy is global to the process, so it is dropped here too, even when a failed ASSERT left
  // the test early.
  void TearDown() override { CloseIniFile(); }

  void put(const QByteArray& bytes) { put(path, bytes); }
  static void put(const QString& p, const QByteArray& bytes) {
    // The file is closed when put returns, which flushes its buffer, so a following OpenIniFile
    // sees the whole content.
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
  }
  QByteArray contents() const { return contents(path); }
  static QByteArray contents(const QString& p) {
    QFile f(p);
    // A marker instead of an empty array, so that a missing file cannot pass for an empty one.
    if (!f.open(QIODevice::ReadOnly)) return "<unreadable>";
    return f.readAll();
  }
  // Loads content, runs the changes, writes the file back and answers what is on disk.
  QByteArray rewrite(const QByteArray& content, const std::function<void()>& changes) {
    put(content);
    // EXPECT rather than ASSERT: a failing ASSERT returns without a value, which does not compile
    // in a function that answers a QByteArray.
    EXPECT_TRUE(OpenIniFile(cpath.c_str()));
    changes();
    EXPECT_TRUE(WriteIniFile(cpath.c_str()));
    // The answer comes from the disk after the close, so it shows what was written and not what
    // the copy held.
    CloseIniFile();
    return contents();
  }
  void open(const QByteArray& content) {
    put(content);
    // A failing ASSERT here or in put leaves just that helper; the calling test runs on.
    ASSERT_TRUE(OpenIniFile(cpath.c_str()));
  }

  QString dir, path;
  // The same path as UTF-8. As a member it keeps the pointer from c_str() valid for the length of
  // a test.
  std::string cpath;
};

// ---- Lookups ----

struct LookupCase {
  const char* what;
  const char* file;
  const char* section;
  const char* key;
  const char* expected;  // "<default>" when the default comes back
};

TEST_F(IniStoreTest, LookupRules) {
  // The cases hold bare pointers into these strings, so they have to be named locals that live as
  // long as the table.
  const std::string longValue(600, 'v');
  const std::string longFile = "[K]\nx=" + longValue + "\n";
  const std::string longKey(300, 'k');
  const std::string longKeyFile = "[K]\n" + longKey + "=7\n";
  // The key is everything before the first =, spaces and semicolons included: "; x=0" has the key
  // "; x" and so does not hide the x=1 below it. The search ends with the first matching section:
  // in "[K]\nb=1\n[k]\na=2\n" the key a is not found, though a later header matches too.
  const LookupCase cases[] = {
      {"section and key match without case", "[klondike]\ndraw=3\n", "Klondike", "Draw", "3"},
      {"upper-case file, lower-case caller", "[KLONDIKE]\nDRAW=3\n", "klondike", "draw", "3"},
      {"trailing space on the header", "[Klondike] \nDraw=3\n", "Klondike", "Draw", "<default>"},
      {"trailing text on the header", "[Klondike];c\nDraw=3\n", "Klondike", "Draw", "<default>"},
      {"space in the header", "[ Klondike]\nDraw=3\n", "Klondike", "Draw", "<default>"},
      {"spaces around = belong to key and value", "[K]\nDraw = 3\n", "K", "Draw", "<default>"},
      {"the key with its space", "[K]\nDraw = 3\n", "K", "Draw ", " 3"},
      {"spaces inside a key", "[K]\nMy Key=v\n", "K", "MY KEY", "v"},
      {"first key wins", "[K]\na=1\nA=2\n", "K", "a", "1"},
      {"first header wins", "[K]\nb=1\n[k]\na=2\n", "K", "a", "<default>"},
      {"keys above the first header belong nowhere", "a=1\n[K]\n", "K", "a", "<default>"},
      {"a key of the next section is not found", "[A]\n[B]\nx=1\n", "A", "x", "<default>"},
      {"other lines are skipped", "[K]\n; x=0\n\nplain text\nx=1\n", "K", "x", "1"},
      {"a semicolon line holding = is a key line", "[K]\n;x=0\n", "K", ";x", "0"},
      {"CR LF line ends", "[K]\r\nx=1\r\ny=2\r\n", "K", "y", "2"},
      {"last line without LF", "[K]\nx=1", "K", "x", "1"},
      {"empty value is not the default", "[K]\nx=\n", "K", "x", ""},
      {"value holds everything after the first =", "[K]\nx=a=b \n", "K", "x", "a=b "},
      {"empty key", "[K]\n=5\n", "K", "", "5"},
      {"empty section name", "[]\nx=5\n", "", "x", "5"},
      {"a header line with = is still a header", "[K]=1\nx=2\n", "K", "x", "<default>"},
      {"a [ line without ] is a key line", "[K]\n[x=1\n", "K", "[x", "1"},
      {"missing section", "[A]\nx=1\n", "B", "x", "<default>"},
      {"empty file", "", "K", "x", "<default>"},
      {"only ASCII letters fold", "[\xc3\xa4]\nx=1\n", "\xc3\x84", "x", "<default>"},
      {"long value read whole", longFile.c_str(), "K", "x", longValue.c_str()},
      {"long key matches", longKeyFile.c_str(), "K", longKey.c_str(), "7"},
  };
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(c.what);
    open(c.file);
    // The default passed in is DEF, which keeps a returned default apart from an empty value: the
    // line "x=" has to read as "" and not as DEF.
    std::string expected = std::string(c.expected) == "<default>" ? "DEF" : c.expected;
    EXPECT_EQ(ReadString(c.section, c.key, "DEF"), expected);
    CloseIniFile();
  }
}

TEST_F(IniStoreTest, MissingArgumentsGiveTheDefault) {
  open("[K]\nx=1\n");
  EXPECT_EQ(ReadString(nullptr, "x", "d"), "d");
  EXPECT_EQ(ReadString("K", nullptr, "d"), "d");
  // A null default gives an empty string even though x is there with the value 1.
  EXPECT_EQ(ReadString("K", "x", nullptr), "");
  EXPECT_EQ(ReadInt(nullptr, "x", 9), 9);
  EXPECT_EQ(ReadBool("K", nullptr, true), true);
  EXPECT_EQ(ReadDouble(nullptr, nullptr, 0.5), 0.5);
  EXPECT_FALSE(DeleteKey(nullptr, "x"));
  EXPECT_FALSE(DeleteKey("K", nullptr));
  // The refused calls above, the two deletes among them, have left the loaded line as it was.
  EXPECT_EQ(ReadInt("K", "x", 9), 1);
}

// ---- Numbers ----

struct NumberCase {
  const char* value;
  int asInt;
  bool asBool;
  double asDouble;  // NAN: the default (0.25) comes back
};

TEST_F(IniStoreTest, NumberReadsOfEveryForm) {
  // NAN marks the rows where no number can be read as a double. It is unequal to itself, so the
  // loop has to test for it with isnan.
  const double def = NAN;
  // An integer read skips leading blanks, takes a sign and digits and stops at the next other
  // character: "8.0000000000E-01" gives 8, "0x10" gives 0, and too large a number is clamped to
  // INT_MAX or INT_MIN. Text without digits gives 0, not the default, because the key exists. A
  // bool is true for a nonzero integer or the exact word True, so "0.31" and "true" are both
  // false.
  const NumberCase cases[] = {
      {"3", 3, true, 3},
      {" -12abc", -12, true, -12},
      {"+7", 7, true, 7},
      {"\t42", 42, true, 42},
      {"abc", 0, false, def},
      {"", 0, false, def},
      {"True", 0, true, def},
      {"False", 0, false, def},
      {"true", 0, false, def},
      {"TRUE", 0, false, def},
      {"2", 2, true, 2},
      {"0", 0, false, 0},
      {"-0", 0, false, -0.0},
      {"0.31", 0, false, 0.31},
      {"8.0000000000E-01", 8, true, 0.8},
      {"8.0000000000e-01", 8, true, 0.8},
      {"1e3", 1, true, 1000},
      {".5", 0, false, 0.5},
      {"1,5", 1, true, 1},
      {"0x10", 0, false, 16},
      {"99999999999", INT_MAX, true, 99999999999.0},
      {"-99999999999", INT_MIN, true, -99999999999.0},
      {"2147483647", INT_MAX, true, 2147483647.0},
      {"-2147483648", INT_MIN, true, -2147483648.0},
      {"1e999", 1, true, INFINITY},
      {"-inf", 0, false, -INFINITY},
      {"INF", 0, false, INFINITY},
      {"- 1", 0, false, def},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(std::string("value '") + c.value + "'");
    open(QByteArray("[N]\nv=") + c.value + "\n");
    EXPECT_EQ(ReadInt("N", "v", 77), c.asInt);
    // Read with both defaults, to show that the default has no say once the key is present.
    EXPECT_EQ(ReadBool("N", "v", true), c.asBool);
    EXPECT_EQ(ReadBool("N", "v", false), c.asBool);
    double d = ReadDouble("N", "v", 0.25);
    if (std::isnan(c.asDouble)) {
      EXPECT_EQ(d, 0.25);
    } else {
      EXPECT_EQ(d, c.asDouble);
      // -0.0 == 0.0 holds, so the comparison above cannot tell the two apart; the sign bit can.
      EXPECT_EQ(std::signbit(d), std::signbit(c.asDouble));
    }
    CloseIniFile();
  }
  // A stored nan needs its own check, since NAN in the table stands for the default.
  open("[N]\nv=nan\n");
  EXPECT_TRUE(std::isnan(ReadDouble("N", "v", 1)));
}

TEST_F(IniStoreTest, MissingNumbersGiveTheirDefaults) {
  open("[N]\nother=1\n");
  EXPECT_EQ(ReadInt("N", "v", -5), -5);
  // A missing section acts like a missing key, and the smallest int passes through as a default
  // unharmed.
  EXPECT_EQ(ReadInt("None", "v", INT_MIN), INT_MIN);
  EXPECT_TRUE(ReadBool("N", "v", true));
  EXPECT_FALSE(ReadBool("N", "v", false));
  EXPECT_EQ(ReadDouble("N", "v", 0.8), 0.8);
  // The default passes through its eleven-digit file text.
  EXPECT_EQ(ReadDouble("N", "v", 1.0 / 3.0), 0.33333333333);
  EXPECT_EQ(ReadDouble("N", "v", 1e300), 1e300);
  EXPECT_EQ(ReadDouble("N", "v", -INFINITY), -INFINITY);
}

TEST_F(IniStoreTest, NumberWriteFormats) {
  QByteArray file = rewrite("", [] {
    WriteInt("N", "i", 0);
    WriteInt("N", "min", INT_MIN);
    WriteInt("N", "max", INT_MAX);
    WriteBool("N", "t", true);
    WriteBool("N", "f", false);
    WriteDouble("N", "d", 0.8);
    WriteDouble("N", "neg", -12345678900.0);
    WriteDouble("N", "small", 1.5e-300);
    WriteDouble("N", "zero", 0.0);
    WriteDouble("N", "inf", INFINITY);
  });
  // A new key goes in directly under its header, so the file lists the keys in the reverse of the
  // order written: i was first and stands last. Doubles carry eleven significant digits, which
  // -12345678900 needs nine of, so it loses nothing.
  EXPECT_EQ(file,
            "[N]\ninf=INF\nzero=0.0000000000E+00\nsmall=1.5000000000E-300\nneg=-1.2345678900E+10\n"
            "d=8.0000000000E-01\nf=0\nt=1\nmax=2147483647\nmin=-2147483648\ni=0\n");
  ASSERT_TRUE(OpenIniFile(cpath.c_str()));
  EXPECT_EQ(ReadInt("N", "min", 0), INT_MIN);
  EXPECT_EQ(ReadInt("N", "max", 0), INT_MAX);
  EXPECT_TRUE(ReadBool("N", "t", false));
  EXPECT_FALSE(ReadBool("N", "f", true));
  // An exact comparison is right here: 8.0000000000E-01 parses to the same double as the literal
  // 0.8.
  EXPECT_EQ(ReadDouble("N", "d", 0), 0.8);
  EXPECT_EQ(ReadDouble("N", "neg", 0), -12345678900.0);
  EXPECT_EQ(ReadDouble("N", "small", 0), 1.5e-300);
  EXPECT_EQ(ReadDouble("N", "inf", 0), INFINITY);
}

// A locale with a decimal comma, made for the test (none may be installed).
bool useCommaLocale(QTemporaryDir& where) {
  // The folder has to bear the locale's own name, because setlocale looks for that name inside
  // LOCPATH. The caller owns the temporary folder and keeps it while the locale is in use.
  QString target = where.path() + "/de_DE.UTF-8";
  QProcess::execute("localedef", {"-i", "de_DE", "-f", "UTF-8", target});
  setenv("LOCPATH", where.path().toLocal8Bit().constData(), 1);
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) return false;
  // Finding the locale is not enough; the probe makes sure that the C library really prints a
  // comma in this process, as the test would prove nothing otherwise.
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 0.5);
  return std::string(probe) == "0,5";
}

TEST_F(IniStoreTest, NumbersIgnoreTheLocale) {
  QTemporaryDir where;
  if (!useCommaLocale(where)) GTEST_SKIP() << "no locale with a decimal comma can be made here";
  // Under a decimal comma a locale-bound parser would stop 0.31 at the dot and give 0, and would
  // take 1,5 as 1.5. The store has to give 0.31 and 1.0 as in any other locale.
  QByteArray file = rewrite("[N]\nv=0.31\nw=1,5\n", [] {
    EXPECT_EQ(ReadDouble("N", "v", 0), 0.31);
    EXPECT_EQ(ReadDouble("N", "w", 0), 1.0);
    EXPECT_EQ(ReadDouble("N", "missing", 0.8), 0.8);
    WriteDouble("N", "d", 0.8);
  });
  // The locale belongs to the whole process, so tests that follow in it would otherwise run with
  // the comma.
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(file, "[N]\nd=8.0000000000E-01\nv=0.31\nw=1,5\n");
}

// ---- Writes ----

struct WriteCase {
  const char* what;
  const char* before;
  // Runs between the open and the write, so it may also check the loaded copy before anything
  // reaches the disk.
  std::function<void()> changes;
  const char* after;
};

TEST_F(IniStoreTest, WriteRules) {
  const WriteCase cases[] = {
      {"a found key keeps its spelling", "[klondike]\ndraw=3\n", [] { WriteInt("Klondike", "DRAW", 1); },
       "[klondike]\ndraw=1\n"},
      {"a header with a trailing space is not found", "[Klondike] \nDraw=3\n; end\n",
       [] { WriteInt("Klondike", "Draw", 1); }, "[Klondike] \nDraw=3\n; end\n[Klondike]\nDraw=1\n"},
      {"a spaced key is another key", "[K]\nx=0\nDraw = 3\n", [] { WriteInt("K", "Draw", 1); },
       "[K]\nDraw=1\nx=0\nDraw = 3\n"},
      {"the newest key stands first", "[A]\n[B]\n",
       [] {
         // Each insert goes directly under the header, ahead of the one before, which gives C, B,
         // A. The section [B] that follows must not be taken for the key B.
         WriteString("A", "A", "1");
         WriteString("A", "B", "2");
         WriteString("A", "C", "3");
       },
       "[A]\nC=3\nB=2\nA=1\n[B]\n"},
      {"a missing section goes to the end", "[A]\nx=1\n; tail\n", [] { WriteString("New", "k", "v"); },
       "[A]\nx=1\n; tail\n[New]\nk=v\n"},
      {"a rewrite replaces all after the =", "[K]\nx=old ; comment\n", [] { WriteString("K", "X", "new"); },
       "[K]\nx=new\n"},
      {"the same key twice keeps one line", "[K]\n", [] {
         // The second write matches x without regard to case, replaces its value and keeps the
         // spelling of the first.
         WriteString("K", "x", "1");
         WriteString("K", "X", "2");
       },
       "[K]\nx=2\n"},
      {"delete the last key, then append a section", "[A]\na=1\n[B]\nb=2\n",
       [] {
         // After the last line has gone, the new section must still land at the end, behind the
         // now empty [B].
         EXPECT_TRUE(DeleteKey("B", "b"));
         WriteString("C", "c", "3");
       },
       "[A]\na=1\n[B]\n[C]\nc=3\n"},
      {"insert under the last header, then append a section", "[A]\na=1\n[B]\n",
       [] {
         WriteString("B", "b", "2");
         WriteString("C", "c", "3");
       },
       "[A]\na=1\n[B]\nb=2\n[C]\nc=3\n"},
      {"insert under a header, then delete the key that followed it", "[A]\nold=1\nz=9\n",
       [] {
         // The insert moves old=1 down one line, so the delete has to find the line where it now
         // stands and not where it was loaded.
         WriteString("A", "new", "2");
         EXPECT_TRUE(DeleteKey("A", "old"));
       },
       "[A]\nnew=2\nz=9\n"},
      {"deleting keeps the header and other lines", "; top\n[A]\n\nk=1\nplain\n",
       [] { EXPECT_TRUE(DeleteKey("a", "K")); }, "; top\n[A]\n\nplain\n"},
      {"deleting a missing key changes nothing", "[A]\nk=1\n",
       [] {
         EXPECT_FALSE(DeleteKey("A", "j"));
         EXPECT_FALSE(DeleteKey("B", "k"));
       },
       "[A]\nk=1\n"},
      {"deleting takes the first match only", "[A]\nk=1\nK=2\n",
       [] {
         // With the first match gone the second line, K=2, answers the same lookup.
         EXPECT_TRUE(DeleteKey("A", "k"));
         EXPECT_EQ(ReadString("A", "k", ""), "2");
       },
       "[A]\nK=2\n"},
      {"missing arguments write nothing", "[A]\nk=1\n",
       [] {
         WriteString(nullptr, "k", "v");
         WriteString("A", nullptr, "v");
         // A null value leaves k=1 alone; it neither clears nor deletes the key.
         WriteString("A", "k", nullptr);
       },
       "[A]\nk=1\n"},
      {"settings that would not read back are refused", "[A]\nk=1\n[k=1\n",
       [] {
         // The LF would end the line early and turn the rest of the value into a key of its own.
         WriteString("A", "k", "2\nInjected=1");
         WriteString("A", "k", "2\r");
         WriteString("A", "k\r", "2");
         WriteString("A\n[B]", "k", "2");
         // The line would be "a=b=2", which reads back as key a with the value "b=2".
         WriteString("A", "a=b", "2");
         WriteString("A", "[x]", "2");
         // A line that starts with [ and holds a ] counts as a header, so "[x=y]" would begin a
         // section instead of storing a value.
         WriteString("A", "[x", "y]");
         WriteString("A", "[K", "2]");
         EXPECT_EQ(ReadString("A", "[k", ""), "1");
         // Without a ] the line "[k=2" stays a key line, so the same key is accepted with this
         // value.
         WriteString("A", "[K", "2");
       },
       "[A]\nk=1\n[k=2\n"},
      {"CR LF is written back as LF", "[A]\r\nk=1\r\n\r\n; c\r\n", [] { WriteString("A", "j", "2"); },
       "[A]\nj=2\nk=1\n\n; c\n"},
      {"the last line gets its LF", "[A]\nk=1", [] {}, "[A]\nk=1\n"},
      {"writing into an empty file", "", [] { WriteInt("Preferences", "CardSize", 1); },
       "[Preferences]\nCardSize=1\n"},
      {"an empty value", "[A]\nk=1\n", [] { WriteString("A", "k", ""); }, "[A]\nk=\n"},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(rewrite(c.before, c.changes), QByteArray(c.after));
  }
}

TEST_F(IniStoreTest, OtherLinesSurviveEveryRewriteByteForByte) {
  const std::string l499(499, 'a');
  const std::string l600 = "; " + std::string(598, 'b');
  const std::string k5000 = "Path=" + std::string(4995, 'c');
  // The header "[Klondike] " with its trailing space stands before the real one on purpose: Draw
  // must come from the second, as 1 and not 3. The added lines are 499, 600 and 5000 characters
  // long.
  const QByteArray original = QByteArray("; Cardolino settings\n\n# hash comment\nstray text\n") +
                              "[Preferences]\nCardSize=1\n  indented = spaced \nBack=3\n" + l499.c_str() +
                              "\n\t\x01\x7f weird \xc3\xa9\n[Klondike] \nDraw=3\n[Klondike]\nDraw=1\n" +
                              l600.c_str() + "\n" + k5000.c_str() + "\nlast=x\n";
  put(original);
  // The file is not put back between rounds, so damage from a single rewrite would add up over the
  // five.
  for (int round = 0; round < 5; ++round) {
    ASSERT_TRUE(OpenIniFile(cpath.c_str()));
    WriteInt("Preferences", "Back", round);
    ASSERT_TRUE(WriteIniFile(cpath.c_str()));
    CloseIniFile();
  }
  // The last round writes 4, and that digit is the one difference allowed from the original.
  QByteArray expected = original;
  expected.replace("Back=3", "Back=4");
  EXPECT_EQ(contents(), expected);

  // Long lines come back whole and are found whole.
  ASSERT_TRUE(OpenIniFile(cpath.c_str()));
  EXPECT_EQ(ReadString("Klondike", "Path", ""), std::string(4995, 'c'));
  EXPECT_EQ(ReadInt("Klondike", "Draw", 0), 1);
}

TEST_F(IniStoreTest, LinesOfTheOldReadLimitReadAsThemselves) {
  // Lengths on both sides of 500 with and without the LF: 499 characters and the LF make 500. A
  // line cut into pieces would come back with extra line ends.
  for (size_t length : {498u, 499u, 500u, 600u, 998u}) {
    SCOPED_TRACE(length);
    QByteArray line(qsizetype(length), 'x');
    QByteArray file = "[K]\n" + line + "\n";
    EXPECT_EQ(rewrite(file, [] {}), file);
    EXPECT_EQ(rewrite(file, [] { WriteString("K", "y", "1"); }), "[K]\ny=1\n" + line + "\n");
  }
}

TEST_F(IniStoreTest, ALongPathValueRoundTrips) {
  // 14 + 700 + 4 characters, 718 in all.
  const std::string value = "/home/someone/" + std::string(700, 'p') + ".png";
  rewrite("[Preferences]\n", [&] { WriteString("Preferences", "CustomBack", value.c_str()); });
  ASSERT_TRUE(OpenIniFile(cpath.c_str()));
  EXPECT_EQ(ReadString("Preferences", "CustomBack", ""), value);
}

// ---- Opening, writing, closing ----

TEST_F(IniStoreTest, MissingFileReadsAsEmptyAndWriteCreatesIt) {
  // False for a missing file, yet an empty copy is ready: the write below goes into it and
  // WriteIniFile then creates the file.
  EXPECT_FALSE(OpenIniFile(cpath.c_str()));
  EXPECT_EQ(ReadInt("Preferences", "CardSize", 2), 2);
  WriteInt("Preferences", "CardSize", 1);
  ASSERT_TRUE(WriteIniFile(cpath.c_str()));
  EXPECT_EQ(contents(), "[Preferences]\nCardSize=1\n");
  EXPECT_FALSE(OpenIniFile(nullptr));
  EXPECT_FALSE(OpenIniFile(""));
  // The value 1 was in the copy before, so the default 2 shows that a null or empty path also
  // drops what was loaded.
  EXPECT_EQ(ReadInt("Preferences", "CardSize", 2), 2);
}

TEST_F(IniStoreTest, CopyStaysLoadedAfterAWriteAndGoesAtClose) {
  open("[A]\nk=1\n");
  WriteString("A", "k", "2");
  ASSERT_TRUE(WriteIniFile(cpath.c_str()));
  EXPECT_EQ(ReadString("A", "k", ""), "2");
  // Changed again without a new open, to show that a successful write leaves the copy usable.
  WriteString("A", "k", "3");
  ASSERT_TRUE(WriteIniFile(cpath.c_str()));
  EXPECT_EQ(contents(), "[A]\nk=3\n");
  EXPECT_EQ(IniFileText(), "[A]\nk=3\n");
  CloseIniFile();
  EXPECT_EQ(IniFileText(), "");
  EXPECT_EQ(ReadString("A", "k", "gone"), "gone");
  // The next access reads the file afresh.
  ASSERT_TRUE(OpenIniFile(cpath.c_str()));
  EXPECT_EQ(ReadString("A", "k", ""), "3");
}

TEST_F(IniStoreTest, OpeningDiscardsTheLastCopy) {
  QString other = dir + "/other.ini";
  put(other, "[B]\nk=2\n");
  open("[A]\nk=1\n");
  ASSERT_TRUE(OpenIniFile(other.toUtf8().constData()));
  EXPECT_EQ(ReadString("A", "k", "none"), "none");
  EXPECT_EQ(ReadString("B", "k", "none"), "2");
  // A failed open discards the earlier copy as well, so no values of one file can be read or
  // written under another's name.
  EXPECT_FALSE(OpenIniFile((dir + "/absent.ini").toUtf8().constData()));
  EXPECT_EQ(ReadString("B", "k", "none"), "none");
}

TEST_F(IniStoreTest, NonAsciiPathIsANormalPath) {
  // An umlaut, a space and Chinese characters, passed to the store as UTF-8.
  QString folder = testenv::homeFolder() + QString::fromUtf8("/J\xc3\xbcrgen Bj\xc3\xb6rk/\xe8\xa8\xad\xe5\xae\x9a");
  ASSERT_TRUE(QDir().mkpath(folder));
  QString file = folder + "/com.vantorel.cardolino.ini";
  std::string utf8 = file.toStdString();
  EXPECT_FALSE(OpenIniFile(utf8.c_str()));
  WriteString("Preferences", "Name", "\xc3\xa9t\xc3\xa9");
  ASSERT_TRUE(WriteIniFile(utf8.c_str()));
  CloseIniFile();
  EXPECT_EQ(contents(file), "[Preferences]\nName=\xc3\xa9t\xc3\xa9\n");
  ASSERT_TRUE(OpenIniFile(utf8.c_str()));
  EXPECT_EQ(ReadString("Preferences", "Name", ""), "\xc3\xa9t\xc3\xa9");
}

// ---- Failed writes ----

TEST_F(IniStoreTest, FailedWriteReportsAndLeavesTheOldFile) {
  const QByteArray original = "[Preferences]\nCardSize=1\n";
  open(original);
  WriteString("Preferences", "Big", std::string(64 * 1024, 'x').c_str());
  // Files may not grow beyond 4 KiB, so the temporary file cannot be written.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit small = old;
  // Just the soft limit is lowered, since a process may raise that again up to its hard limit.
  // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
  // process.
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  ::testing::internal::CaptureStderr();
  bool ok = WriteIniFile(cpath.c_str());
  std::string err = ::testing::internal::GetCapturedStderr();
  // Restored before the first check, so that later output of this process, a failure report
  // included, is not held to 4 KiB.
  setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_FALSE(ok);
  EXPECT_NE(err.find("Cardolino: "), std::string::npos) << err;
  EXPECT_EQ(contents(), original);
  // Hidden files are listed too, so a temporary file left behind would show.
  EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{"com.vantorel.cardolino.ini"});
  // The operation's changes are gone.
  EXPECT_EQ(ReadString("Preferences", "CardSize", "gone"), "gone");
}

TEST_F(IniStoreTest, WriteToADirectoryOrAMissingFolderFails) {
  open("[A]\nk=1\n");
  QString folderAtPath = dir + "/taken";
  // The inner folder shows afterwards whether the folder in the way was left alone.
  ASSERT_TRUE(QDir().mkpath(folderAtPath + "/inside"));
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(WriteIniFile(folderAtPath.toUtf8().constData()));
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Cardolino: "), std::string::npos);
  EXPECT_TRUE(QFileInfo(folderAtPath + "/inside").isDir());

  // Loaded again because the failed write above has dropped the copy.
  open("[A]\nk=1\n");
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(WriteIniFile((dir + "/no/such/folder/x.ini").toUtf8().constData()));
  err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Cardolino: "), std::string::npos);
  // The missing parent folders must not be created on the way to the failure.
  EXPECT_FALSE(QFileInfo::exists(dir + "/no"));
  EXPECT_FALSE(WriteIniFile(nullptr));
}

// ---- A settings file that cannot be read is never replaced ----

TEST_F(IniStoreTest, UnreadableSettingsPathIsNeverOverwritten) {
  struct Unreadable {
    const char* what;
    // A failing ASSERT inside these functions ends just the lambda, so stillThere is what confirms
    // the result.
    std::function<void(const QString&)> make;
    std::function<bool(const QString&)> stillThere;
  };
  const Unreadable kinds[] = {
      {"a FIFO", [](const QString& p) { ASSERT_EQ(mkfifo(p.toUtf8().constData(), 0600), 0); },
       [](const QString& p) {
         struct stat st {};
         return stat(p.toUtf8().constData(), &st) == 0 && S_ISFIFO(st.st_mode);
       }},
      {"a folder", [](const QString& p) { ASSERT_TRUE(QDir().mkpath(p + "/keep")); },
       [](const QString& p) { return QFileInfo(p + "/keep").isDir(); }},
  };
  for (const Unreadable& k : kinds) {
    SCOPED_TRACE(k.what);
    QString p = dir + "/" + k.what + ".ini";
    k.make(p);
    std::string cp = p.toStdString();
    ::testing::internal::CaptureStderr();
    // Opening a FIFO for reading normally blocks until a writer comes, so returning at all is part
    // of what is checked here.
    EXPECT_FALSE(OpenIniFile(cp.c_str()));
    EXPECT_EQ(ReadInt("Preferences", "CardSize", 5), 5);
    WriteInt("Preferences", "CardSize", 1);
    // OpenIniFile is false for a missing file as well, but there the write goes through. Here
    // something exists at the path, so the write is refused and reported.
    EXPECT_FALSE(WriteIniFile(cp.c_str()));
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("could not be read"), std::string::npos) << err;
    EXPECT_TRUE(k.stillThere(p));
    CloseIniFile();
  }
  // A later, readable file is written again as usual.
  EXPECT_EQ(rewrite("[A]\n", [] { WriteString("A", "k", "1"); }), "[A]\nk=1\n");
}

}  // namespace
