// Feeds arbitrary bytes to the settings-file reader as a settings file: opens
// it, reads keys, writes keys, writes it back into a temporary folder, and
// checks that the written file answers every read as the copy did and writes
// back byte for byte the same.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "settings/IniStore.h"

namespace {

std::string g_folder;
std::string g_input;
std::string g_output;

void removeFolder() {
  if (!g_folder.empty()) QDir(QString::fromStdString(g_folder)).removeRecursively();
}

QByteArray readAll(const std::string& path) {
  QFile f(QString::fromStdString(path));
  if (!f.open(QIODevice::ReadOnly)) std::abort();
  return f.readAll();
}

// A name taken from the input: up to the first NUL or LF, at most 40 bytes.
std::string nameFrom(const uint8_t* data, size_t size, size_t from) {
  std::string name;
  for (size_t i = from; i < size && name.size() < 40; ++i) {
    char c = char(data[i]);
    if (c == '\0' || c == '\n') break;
    name.push_back(c);
  }
  return name;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A memory file system where there is one: every run replaces two files.
  QString base = access("/dev/shm", W_OK) == 0 ? QStringLiteral("/dev/shm") : QDir::tempPath();
  std::string pattern = (base + "/cardolino-fuzz-XXXXXX").toStdString();
  if (!mkdtemp(pattern.data())) std::abort();
  g_folder = pattern;
  g_input = g_folder + "/in.ini";
  g_output = g_folder + "/out.ini";
  std::atexit(removeFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    QFile in(QString::fromStdString(g_input));
    if (!in.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    if (in.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size)) std::abort();
  }
  OpenIniFile(g_input.c_str());

  // Names from the input hit its own sections and keys now and then.
  const std::string section = nameFrom(data, size, size > 1 ? 1 : 0);
  const std::string key = nameFrom(data, size, size / 2);
  const char* sections[] = {"Preferences", "Klondike", section.c_str()};
  const char* keys[] = {"CardSize", "Draw", key.c_str()};
  for (const char* s : sections) {
    for (const char* k : keys) {
      (void)ReadString(s, k, "default");
      (void)ReadInt(s, k, 7);
      (void)ReadBool(s, k, true);
      (void)ReadDouble(s, k, 0.8);
    }
  }
  WriteInt(section.c_str(), key.c_str(), int(size));
  WriteDouble("Preferences", "Volume", double(size) / 3.0);
  WriteString("Preferences", key.c_str(), section.c_str());
  DeleteKey("Klondike", "Draw");

  // What the copy answers now, the written file must answer too.
  auto answers = [&] {
    std::string all;
    for (const char* s : sections)
      for (const char* k : keys) all += ReadString(s, k, "<none>") + '\n';
    return all;
  };
  const std::string before = answers();
  if (!WriteIniFile(g_output.c_str())) std::abort();
  CloseIniFile();
  const QByteArray first = readAll(g_output);

  OpenIniFile(g_output.c_str());
  if (answers() != before) std::abort();
  if (!WriteIniFile(g_output.c_str())) std::abort();
  CloseIniFile();
  if (readAll(g_output) != first) std::abort();
  return 0;
}
