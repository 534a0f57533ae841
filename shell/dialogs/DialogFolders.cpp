/*
 * Picks the starting folders for the file dialogs by falling through a list of candidates. A
 * candidate is kept only if it names an existing directory, and an empty path means the next one
 * is tried.
 */
#include "shell/dialogs/DialogFolders.h"

#include <system_error>

#include <wx/filename.h>
#include <wx/stdpaths.h>

namespace fs = std::filesystem;

namespace {

bool IsFolder(const fs::path& path)
{
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

// The folder that holds file, when it exists.
fs::path FolderOf(const std::string& file)
{
    if (file.empty())
        return {};
    std::error_code ec;
    // A relative name is resolved against the current directory, and an error from absolute also
    // counts as no folder.
    const fs::path folder = fs::absolute(fs::path(file), ec).parent_path();
    return !ec && IsFolder(folder) ? folder : fs::path();
}

fs::path UserFolder(const wxString& folder)
{
    const fs::path path(std::string(folder.utf8_str()));
    return IsFolder(path) ? path : fs::path();
}

fs::path HomeFolder()
{
    return UserFolder(wxFileName::GetHomeDir());
}

} // namespace

fs::path GameFileFolder(const std::string& gameFile)
{
    const fs::path folder = FolderOf(gameFile);
    return folder.empty() ? HomeFolder() : folder;
}

fs::path PictureFileFolder(const std::string& picture)
{
    fs::path folder = FolderOf(picture);
    if (folder.empty())
        folder = UserFolder(wxStandardPaths::Get().GetUserDir(wxStandardPaths::Dir_Pictures));
    return folder.empty() ? HomeFolder() : folder;
}
