#include "settings/SupportFolder.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>

#include "platform/Files.h"

namespace {
// The bundle's name, the last part of the folder's path.
constexpr const char* kBundleName = "Cardolino";
}  // namespace

SupportFolder* SupportFolder::sharedController() {
  static SupportFolder shared;
  return &shared;
}

SupportFolder::SupportFolder() {
  // With no Application Support folder the path stays empty rather than
  // becoming a bare relative name.
  QString base = platform::applicationSupportFolder();
  if (!base.isEmpty()) _supportFolder = QDir(base).filePath(QString::fromLatin1(kBundleName));
}

QString SupportFolder::supportFolder() const { return _supportFolder; }

void SupportFolder::createSupportFolder() {
  if (isSupportFolderCreated()) return;
  if (_supportFolder.isEmpty() || !QDir().mkpath(_supportFolder))
    std::fprintf(stderr, "Cardolino: Error creating app-support folder\n");
}

bool SupportFolder::isSupportFolderCreated() const {
  // A dangling symbolic link counts as something at the path.
  QFileInfo info(_supportFolder);
  return !_supportFolder.isEmpty() && (info.exists() || info.isSymLink());
}
