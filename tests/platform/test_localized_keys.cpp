// Every key of the localized strings that the program passes must show as
// English: the source tree (every folder of the program, the game folders as
// they come) and the window layouts are scanned when the test runs, and each
// key found is looked up in the bundle's strings file.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <map>
#include <string>
#include <vector>

#include "platform/Bundle.h"
#include "platform/Strings.h"

namespace {

enum class Role { Label, Message };

struct Key {
  QString text;
  Role role = Role::Label;
  QString where;  // file:line of its first use
};

// ---- A small C++ tokenizer: enough to find calls and their string literals.

struct Token {
  enum Kind { Identifier, String, Punct } kind;
  QString text;
  int line;
};

std::vector<Token> tokenize(const QString& src) {
  std::vector<Token> tokens;
  int line = 1;
  const int n = int(src.size());
  auto at = [&](int i) { return i < n ? src[i] : QChar(); };
  for (int i = 0; i < n;) {
    QChar c = src[i];
    if (c == '\n') {
      ++line;
      ++i;
    } else if (c.isSpace()) {
      ++i;
    } else if (c == '/' && at(i + 1) == '/') {
      while (i < n && src[i] != '\n') ++i;
    } else if (c == '/' && at(i + 1) == '*') {
      i += 2;
      while (i < n && !(src[i] == '*' && at(i + 1) == '/')) line += src[i++] == '\n';
      i += 2;
    } else if (c == 'R' && at(i + 1) == '"') {  // raw string: R"delim( ... )delim"
      int open = src.indexOf('(', i + 2);
      if (open < 0) break;
      QString end = ")" + src.mid(i + 2, open - i - 2) + "\"";
      int close = src.indexOf(end, open + 1);
      if (close < 0) break;
      QString body = src.mid(open + 1, close - open - 1);
      tokens.push_back({Token::String, body, line});
      line += int(body.count('\n'));
      i = close + int(end.size());
    } else if (c == '"') {
      QString text;
      int start = line;
      for (++i; i < n && src[i] != '"'; ++i) {
        if (src[i] == '\\' && i + 1 < n) {
          QChar e = src[++i];
          text += e == 'n' ? QChar('\n') : e == 't' ? QChar('\t') : e;
        } else {
          text += src[i];
        }
      }
      ++i;
      // Adjacent literals are one.
      if (!tokens.empty() && tokens.back().kind == Token::String && tokens.back().line <= start)
        tokens.back().text += text;
      else
        tokens.push_back({Token::String, text, start});
    } else if (c == '\'') {
      for (++i; i < n && src[i] != '\''; ++i)
        if (src[i] == '\\') ++i;
      ++i;
    } else if (c.isLetterOrNumber() || c == '_') {
      int start = i;
      while (i < n && (src[i].isLetterOrNumber() || src[i] == '_')) ++i;
      // A prefixed literal (u8"", L"") is a literal, not a call.
      if (at(i) == '"' && i - start <= 2) continue;
      tokens.push_back({Token::Identifier, src.mid(start, i - start), line});
    } else {
      tokens.push_back({Token::Punct, QString(c), line});
      ++i;
    }
  }
  return tokens;
}

// The calls whose string arguments are keys, and the argument that is an
// alert's message (-1: none; -2: every argument).
const std::map<QString, int>& keyCalls() {
  static const std::map<QString, int> calls = {
      {"L", -1}, {"localizedString", -1}, {"alertPanel", 1}, {"setInformativeText", -2}};
  return calls;
}

// The keys passed in a source text: string literals in the arguments of the
// calls above (at any depth, so both sides of a "?:" count).
std::vector<Key> keysInSource(const QString& src, const QString& file) {
  std::vector<Token> t = tokenize(src);
  std::map<QString, Key> found;
  auto add = [&](const Token& tok, bool message) {
    Key& k = found[tok.text];
    if (k.where.isEmpty()) k = Key{tok.text, Role::Label, file + ":" + QString::number(tok.line)};
    if (message) k.role = Role::Message;
  };
  for (size_t i = 0; i + 1 < t.size(); ++i) {
    if (t[i].kind != Token::Identifier || t[i + 1].text != "(") continue;
    auto call = keyCalls().find(t[i].text);
    if (call == keyCalls().end()) continue;
    if (i > 0 && (t[i - 1].text == "." || (t[i - 1].text == ">" && i > 1 && t[i - 2].text == "-")) &&
        call->first != "setInformativeText")
      continue;  // a member of something else
    int depth = 0;
    int argument = 0;
    for (size_t j = i + 1; j < t.size(); ++j) {
      const QString& p = t[j].text;
      if (t[j].kind == Token::Punct && (p == "(" || p == "[" || p == "{")) ++depth;
      if (t[j].kind == Token::Punct && (p == ")" || p == "]" || p == "}") && --depth == 0) break;
      if (t[j].kind == Token::Punct && p == "," && depth == 1) ++argument;
      if (t[j].kind == Token::String) add(t[j], call->second == -2 || call->second == argument);
    }
  }
  std::vector<Key> keys;
  for (auto& [text, key] : found) keys.push_back(key);
  return keys;
}

// The texts of a window layout that the program looks up when it loads it.
std::vector<Key> keysInLayout(const QString& path) {
  std::vector<Key> keys;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return keys;
  QXmlStreamReader xml(&file);
  QString property;
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    if (xml.name() == QLatin1String("property")) property = xml.attributes().value("name").toString();
    if (xml.name() == QLatin1String("string") && (property == "text" || property == "toolTip")) {
      QString text = xml.readElementText();
      if (!text.isEmpty())
        keys.push_back(Key{text, Role::Label, QFileInfo(path).fileName() + ":" + QString::number(xml.lineNumber())});
    }
  }
  return keys;
}

// Why a key would show raw when the strings file has no entry for it, or an
// empty reason when it reads as English on its own.
QString rawReason(const Key& key) {
  static const QRegularExpression identifier(QStringLiteral("^(?:[a-z]+[A-Z]\\w*|\\w*_\\w*)$"));
  static const QRegularExpression sentenceEnd(QStringLiteral("[.?!…:)”\"]$"));
  if (key.text.trimmed().isEmpty()) return {};
  if (identifier.match(key.text).hasMatch()) return QStringLiteral("a name, not a text");
  if (key.role == Role::Message && !sentenceEnd.match(key.text.trimmed()).hasMatch())
    return QStringLiteral("an alert's message that is not a sentence");
  return {};
}

bool hasEntry(const QString& key) { return platform::localizedString(key) != key; }

TEST(LocalizedKeys, TheScanFindsKeysWhereverTheyArePassed) {
  const QString src = QStringLiteral(
      "// L(\"In a comment\")\n"
      "auto r = R\"re(L(\"raw\"))re\";\n"
      "alertPanel(\"Screen is too small\",\n"
      "           small ? \"Short details\" : \"Long details\");\n"
      "alert.setInformativeText(L(\"A whole sentence \"\n"
      "                           \"over two lines.\"));\n"
      "label->setText(platform::L(\"Score: %i\", 3));\n"
      "x.L(\"member\");\n");
  std::vector<Key> keys = keysInSource(src, "fixture.cpp");
  std::map<QString, Role> got;
  for (const Key& k : keys) got[k.text] = k.role;
  std::map<QString, Role> want = {{"Screen is too small", Role::Label},
                                  {"Short details", Role::Message},
                                  {"Long details", Role::Message},
                                  {"A whole sentence over two lines.", Role::Message},
                                  {"Score: %i", Role::Label}};
  EXPECT_EQ(got, want);
  EXPECT_FALSE(rawReason(Key{"Short details", Role::Message, {}}).isEmpty());
  EXPECT_TRUE(rawReason(Key{"A whole sentence over two lines.", Role::Message, {}}).isEmpty());
  EXPECT_FALSE(rawReason(Key{"screenTooSmall", Role::Label, {}}).isEmpty());
  EXPECT_FALSE(rawReason(Key{"SCREEN_SMALL", Role::Label, {}}).isEmpty());
  EXPECT_TRUE(rawReason(Key{"FreeCell", Role::Label, {}}).isEmpty());
  EXPECT_TRUE(rawReason(Key{"Score: %i", Role::Label, {}}).isEmpty());
}

TEST(LocalizedKeys, EveryKeyOfTheProgramShowsAsEnglish) {
  const QDir root(QStringLiteral(CARDOLINO_SOURCE_DIR));
  ASSERT_TRUE(root.exists("platform/Strings.cpp")) << root.path().toStdString();
  std::vector<Key> keys;
  int files = 0;
  for (const char* folder : {"app", "cards", "framework", "games", "platform", "settings", "views"}) {
    QDirIterator it(root.filePath(folder), {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      QString path = it.next();
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
      std::vector<Key> more = keysInSource(QString::fromUtf8(file.readAll()), root.relativeFilePath(path));
      keys.insert(keys.end(), more.begin(), more.end());
      ++files;
    }
  }
  QDirIterator layouts(root.filePath("resources/bundle"), {"*.ui"}, QDir::Files);
  while (layouts.hasNext()) {
    std::vector<Key> more = keysInLayout(layouts.next());
    keys.insert(keys.end(), more.begin(), more.end());
  }
  QSet<QString> texts;
  for (const Key& k : keys) texts.insert(k.text);
  // The scan sees the program's keys at all (and the bundle's strings file).
  EXPECT_GT(files, 50);
  for (const char* known : {"Screen is too small", "Screen too small details", "Screen too small details for large cards",
                            "OK", "New Game", "Draw One"})
    EXPECT_TRUE(texts.contains(known)) << known;
  EXPECT_TRUE(hasEntry("Screen too small details")) << "no strings file at "
                                                     << platform::pathForResource("Localizable", "strings").toStdString();

  for (const Key& k : keys) {
    QString why = rawReason(k);
    EXPECT_TRUE(why.isEmpty() || hasEntry(k.text))
        << "\"" << k.text.toStdString() << "\" (" << k.where.toStdString() << ") would show raw: " << why.toStdString()
        << "; give it its English text in resources/bundle/Localizable.strings";
  }
}

// The strings file itself: every line an entry or a comment, no key twice,
// and every value keeps its key's placeholders.
TEST(LocalizedKeys, TheStringsFileIsWellFormed) {
  QFile file(QDir(QStringLiteral(CARDOLINO_SOURCE_DIR)).filePath("resources/bundle/Localizable.strings"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  static const QRegularExpression entry(R"re(^\s*"((?:[^"\\]|\\.)*)"\s*=\s*"((?:[^"\\]|\\.)*)"\s*;\s*$)re");
  static const QRegularExpression comment(R"re(^\s*(/\*.*\*/\s*|//.*)?$)re");
  static const QRegularExpression placeholder(R"re(%(?:\d+|[a-z@$]))re");
  QSet<QString> seen;
  int number = 0;
  for (const QByteArray& raw : file.readAll().split('\n')) {
    ++number;
    QString line = QString::fromUtf8(raw);
    auto m = entry.match(line);
    if (!m.hasMatch()) {
      EXPECT_TRUE(comment.match(line).hasMatch()) << "line " << number << ": " << line.toStdString();
      continue;
    }
    EXPECT_FALSE(seen.contains(m.captured(1))) << "twice: " << m.captured(1).toStdString();
    seen.insert(m.captured(1));
    auto marks = [&](const QString& s) {
      QStringList list;
      for (auto it = placeholder.globalMatch(s); it.hasNext();) list << it.next().captured(0);
      list.sort();
      return list;
    };
    EXPECT_EQ(marks(m.captured(1)), marks(m.captured(2))) << "line " << number;
    EXPECT_FALSE(m.captured(2).isEmpty()) << "line " << number;
  }
}

// The reading of a strings file, line by line: what is an entry, what is
// passed over, and the escapes.
TEST(LocalizedKeys, StringsFileLinesAreReadAsEntriesOrPassedOver) {
  const struct {
    const char* line;
    const char* key;  // null: the line holds no entry
    const char* value;
  } cases[] = {
      {R"("Play" = "Spielen";)", "Play", "Spielen"},
      {" \t\"Spaced\"\t=  \"out\" ;  // a note", "Spaced", "out"},
      {R"("Quote \"in\" it" = "a\nb \\ c";)", "Quote \"in\" it", "a\nb \\ c"},
      // An escaped backslash before an n is a backslash and an n.
      {R"("Path" = "C:\\new \t";)", "Path", "C:\\new \\t"},
      {R"("Empty" = "";)", "Empty", ""},
      {"\"CR\" = \"line\";\r", "CR", "line"},
      {R"("No semicolon" = "x")", nullptr, nullptr},
      {R"("No equals" "x";)", nullptr, nullptr},
      {R"("Open = "x;)", nullptr, nullptr},
      {R"("Ends in an escape\)", nullptr, nullptr},
      {R"(x "Before" = "x";)", nullptr, nullptr},
      {"/* a comment */", nullptr, nullptr},
      {"\xc2\xa0\"Non-ASCII space\" = \"x\";", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    const QHash<QString, QString> table = platform::readStringsTable(QByteArray(c.line));
    if (!c.key) {
      EXPECT_TRUE(table.isEmpty()) << c.line;
      continue;
    }
    EXPECT_EQ(table.size(), 1) << c.line;
    EXPECT_EQ(table.value(QString::fromUtf8(c.key), "(none)").toStdString(), c.value) << c.line;
  }
  // Lines are entries one by one; the last of a key twice stands.
  const auto table = platform::readStringsTable("\"A\" = \"1\";\n\"B\" = \"2\";\nnoise\n\"A\" = \"3\";\n");
  EXPECT_EQ(table, (QHash<QString, QString>{{"A", "3"}, {"B", "2"}}));
}

}  // namespace
