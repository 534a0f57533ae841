// A fresh folder under the system's temporary folder, removed with the object.
#pragma once

#include <filesystem>
#include <random>
#include <string>

class TempDir
{
public:
    TempDir()
    {
        std::random_device rd;
        // Two random numbers joined make a clash with another folder unlikely.
        m_path = std::filesystem::temp_directory_path() / ("kc-shell-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(m_path);
    }
    ~TempDir()
    {
        std::error_code ec;
        // Gives the owner full rights first, so remove_all can enter a folder whose permissions a
        // test took away. Errors land in ec instead of being thrown from the destructor.
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};
