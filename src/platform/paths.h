#pragma once
// Where the player's own files (settings, saves, logs) live.
#include <string>

namespace hc {

// The --data-dir flag wins over everything else; an empty path clears it.
void SetDataFolderOverride(std::string path);

// The flag's folder, else $HEROCITY_DATA_DIR, else $XDG_DATA_HOME/herocity, else ~/.local/share/herocity.
// Only names the folder; EnsureFolder creates it.
std::string DataFolder();

// Creates the folder and its parents. False, with an error logged, if it can't be made or a file is in the way.
bool EnsureFolder(const std::string& path);
// EnsureFolder, and a file can be made in it. False, with an error naming the folder (not whichever
// file would have failed first), if it is read-only or otherwise refuses new files.
bool EnsureWritableFolder(const std::string& path);

}  // namespace hc
