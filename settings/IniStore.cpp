#include "settings/IniStore.h"

#include <QByteArray>
#include <QString>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <list>
#include <locale.h>
#include <new>
#include <string_view>

#include "platform/Files.h"

namespace {

enum IniLineKind : unsigned char {
  IniLineUnset = 0,
  IniSectionLine = 1,
  IniKeyLine = 2,
  IniOtherLine = 3,
};

// One line of the loaded file, without its line end.
struct IniEntry {
  IniLineKind kind = IniLineUnset;
  std::string text;
};

using IniList = std::list<IniEntry>;
using IniLine = IniList::iterator;

// The loaded copy of the file, first line first.
IniList Entries;
// Set when the last OpenIniFile found a file it could not read: the copy is
// then not the file's content and must never replace it.
bool LoadFailed = false;

// The result of a key lookup.
struct IniKeyMatch {
  bool hasSection = false;
  IniLine section;
  bool hasKey = false;
  IniLine key;
  std::string_view keyText;  // the key as spelled in the file
  std::string_view value;
};

char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

bool equalNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (upper(a[i]) != upper(b[i])) return false;
  return true;
}

IniLineKind classify(std::string_view text) {
  if (!text.empty() && text[0] == '[' && text.find(']', 1) != std::string_view::npos) return IniSectionLine;
  if (text.find('=') != std::string_view::npos) return IniKeyLine;
  return IniOtherLine;
}

void FreeAllMem() {
  Entries.clear();
}

// The first header line "[name]" (letters compared without case), or end.
IniLine FindSection(std::string_view name) {
  for (auto it = Entries.begin(); it != Entries.end(); ++it) {
    if (it->kind != IniSectionLine) continue;
    const std::string& t = it->text;
    if (t.size() == name.size() + 2 && t.front() == '[' && t.back() == ']' &&
        equalNoCase(std::string_view(t).substr(1, name.size()), name))
      return it;
  }
  return Entries.end();
}

bool FindpKey(std::string_view section, std::string_view key, IniKeyMatch& match) {
  match = IniKeyMatch{};
  IniLine header = FindSection(section);
  if (header == Entries.end()) return false;
  match.hasSection = true;
  match.section = header;
  for (auto it = std::next(header); it != Entries.end(); ++it) {
    if (it->kind == IniSectionLine) return false;
    if (it->kind != IniKeyLine) continue;
    std::string_view text = it->text;
    size_t eq = text.find('=');
    std::string_view name = text.substr(0, eq);
    if (equalNoCase(name, key)) {
      match.hasKey = true;
      match.key = it;
      match.keyText = name;
      match.value = text.substr(eq + 1);
      return true;
    }
  }
  return false;
}

void AddItem(IniLineKind kind, std::string text) {
  Entries.push_back(IniEntry{kind, std::move(text)});
}

void AddItemAt(IniLine line, IniLineKind kind, std::string text) {
  Entries.insert(std::next(line), IniEntry{kind, std::move(text)});
}

std::string keyLine(std::string_view key, std::string_view value) {
  std::string line;
  line.reserve(key.size() + 1 + value.size());
  line.append(key).append(1, '=').append(value);
  return line;
}

void AddSectionAndpKey(std::string_view section, std::string line) {
  std::string header;
  header.reserve(section.size() + 2);
  header.append(1, '[').append(section).append(1, ']');
  // Both lines or neither.
  IniList added;
  added.push_back(IniEntry{IniSectionLine, std::move(header)});
  added.push_back(IniEntry{IniKeyLine, std::move(line)});
  Entries.splice(Entries.end(), added);
}

// A line end inside a value, key or section would split its line in the file
// and let the text become lines of its own.
bool holdsLineEnd(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// Whether a composed key line reads back from the file as that key and value:
// a key holding "=" would end at it, and a line such as "[a=b]" reads as a
// section header.
bool readsBackAsKeyLine(std::string_view key, std::string_view line) {
  return key.find('=') == std::string_view::npos && classify(line) == IniKeyLine;
}

locale_t cLocale() {
  static locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
  return c;
}

// Reads a number the way "%lE" does, with "." as the decimal point.
bool parseDouble(const std::string& text, double* out) {
  const char* begin = text.c_str();
  char* end = nullptr;
  double value = strtod_l(begin, &end, cLocale());
  if (end == begin) return false;
  *out = value;
  return true;
}

// "%1.10E" in the C locale.
std::string formatDouble(double value) {
  char buf[64];
  auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 10);
  std::string text(buf, result.ptr);
  for (char& c : text) c = upper(c);
  return text;
}

// atoi, clamped to the int range.
int parseInt(const std::string& text) {
  long value = strtol_l(text.c_str(), nullptr, 10, cLocale());
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return int(value);
}

// The value of a found key, or nothing.
bool findValue(const char* section, const char* key, std::string* value) {
  if (!section || !key) return false;
  IniKeyMatch match;
  if (!FindpKey(section, key, match)) return false;
  value->assign(match.value);
  return true;
}

}  // namespace

bool OpenIniFile(const char* path) {
  FreeAllMem();
  LoadFailed = false;
  if (!path || !*path) return false;
  // A file that cannot be read whole (a read error, a size above any real
  // settings file, no memory for it) counts as unreadable: the copy stays
  // empty and WriteIniFile will not replace that file.
  auto unreadable = [path] {
    FreeAllMem();
    LoadFailed = true;
    std::fprintf(stderr, "Cardolino: could not read the settings file %s; it will not be overwritten\n", path);
    return false;
  };
  try {
    QByteArray data;
    platform::ReadResult read = platform::readFile(QString::fromUtf8(path), &data);
    if (read == platform::ReadResult::Failed) return unreadable();
    if (read == platform::ReadResult::Missing) return false;
    std::string_view rest(data.constData(), size_t(data.size()));
    while (!rest.empty()) {
      size_t lf = rest.find('\n');
      std::string_view line = rest.substr(0, lf);
      rest = lf == std::string_view::npos ? std::string_view() : rest.substr(lf + 1);
      // CR LF reads like LF. Every CR before the line end goes, so that no line
      // held here ends in a CR that its next reading would drop.
      while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      AddItem(classify(line), std::string(line));
    }
  } catch (const std::bad_alloc&) {
    return unreadable();
  }
  return true;
}

void CloseIniFile() {
  FreeAllMem();
}

std::string IniFileText() {
  size_t size = 0;
  for (const IniEntry& e : Entries) size += e.text.size() + 1;
  std::string text;
  text.reserve(size);
  for (const IniEntry& e : Entries) text.append(e.text).append(1, '\n');
  return text;
}

bool WriteIniFile(const char* path) {
  if (LoadFailed) {
    std::fprintf(stderr, "Cardolino: not replacing the settings file %s, which could not be read\n",
                 path ? path : "");
    FreeAllMem();
    return false;
  }
  QByteArray data;
  try {
    std::string text = IniFileText();
    data = QByteArray(text.data(), qsizetype(text.size()));
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "Cardolino: could not write the settings file %s: not enough memory\n", path ? path : "");
    FreeAllMem();
    return false;
  }
  if (!platform::replaceFile(path ? QString::fromUtf8(path) : QString(), data)) {
    FreeAllMem();
    return false;
  }
  return true;
}

std::string ReadString(const char* section, const char* key, const char* def) {
  if (!def) return std::string();
  std::string value;
  if (findValue(section, key, &value)) return value;
  return def;
}

int ReadInt(const char* section, const char* key, int def) {
  std::string value;
  if (!findValue(section, key, &value)) return def;
  return parseInt(value);
}

bool ReadBool(const char* section, const char* key, bool def) {
  std::string value;
  if (!findValue(section, key, &value)) return def;
  if (value == "True") return true;
  if (value == "False") return false;
  return parseInt(value) != 0;
}

double ReadDouble(const char* section, const char* key, double def) {
  double result = def;
  std::string value;
  if (findValue(section, key, &value) && parseDouble(value, &result)) return result;
  // The default as its file text would read back.
  if (!parseDouble(formatDouble(def), &result)) result = def;
  return result;
}

void WriteString(const char* section, const char* key, const char* value) {
  if (!section || !key || !value) return;
  auto refuse = [&] {
    std::fprintf(stderr, "Cardolino: not writing setting %s of %s: it would not read back\n", key, section);
  };
  if (holdsLineEnd(section) || holdsLineEnd(key) || holdsLineEnd(value)) return refuse();
  try {
    IniKeyMatch match;
    bool found = FindpKey(section, key, match);
    std::string_view name = found ? match.keyText : std::string_view(key);
    std::string line = keyLine(name, value);
    if (!readsBackAsKeyLine(name, line)) return refuse();
    if (found) {
      match.key->text = std::move(line);
    } else if (match.hasSection) {
      AddItemAt(match.section, IniKeyLine, std::move(line));
    } else {
      AddSectionAndpKey(section, std::move(line));
    }
  } catch (const std::bad_alloc&) {
    // Out of memory: the setting stays as it was.
  }
}

void WriteInt(const char* section, const char* key, int value) {
  char buf[16];
  auto result = std::to_chars(buf, buf + sizeof buf, value);
  *result.ptr = '\0';
  WriteString(section, key, buf);
}

void WriteBool(const char* section, const char* key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void WriteDouble(const char* section, const char* key, double value) {
  WriteString(section, key, formatDouble(value).c_str());
}

bool DeleteKey(const char* section, const char* key) {
  if (!section || !key) return false;
  IniKeyMatch match;
  if (!FindpKey(section, key, match)) return false;
  Entries.erase(match.key);
  return true;
}
