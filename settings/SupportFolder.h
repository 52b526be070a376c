#pragma once
// Names and creates the per-user folder that holds the saved games: the user's
// Application Support folder (the XDG data folder) plus the bundle's name.
#include <QString>

class SupportFolder {
 public:
  // The shared instance, made on first use and kept for the life of the program.
  static SupportFolder* sharedController();

  // The folder's full path, such as ~/.local/share/Cardolino.
  QString supportFolder() const;
  // Creates the folder (with any missing parents) when nothing exists at its
  // path; on failure writes "Error creating app-support folder" to stderr.
  void createSupportFolder();
  // Whether anything exists at the folder's path.
  bool isSupportFolderCreated() const;

  SupportFolder(const SupportFolder&) = delete;
  SupportFolder& operator=(const SupportFolder&) = delete;

 private:
  SupportFolder();
  QString _supportFolder;
};
