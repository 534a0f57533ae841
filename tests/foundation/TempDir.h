// A scratch folder for one test, removed with everything in it afterwards.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include <stdlib.h>

// Owns a unique directory under the system temp path for its lifetime; copying is deleted so only
// one object removes it.
class TempDir
{
public:
    TempDir()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "kc-foundation-XXXXXX").string();
        // mkdtemp replaces the trailing XXXXXX in place, which is why the string's own buffer is
        // passed.
        if (!mkdtemp(tmpl.data()))
            throw std::runtime_error("mkdtemp failed");
        m_path = tmpl;
    }
    ~TempDir()
    {
        // The error_code overload keeps the destructor from throwing when removal fails.
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string Path(const std::string& name) const { return (m_path / name).string(); }
    const std::filesystem::path& Dir() const { return m_path; }

    std::string Write(const std::string& name, const std::string& bytes) const
    {
        const std::string p = Path(name);
        // The temporary stream closes at the end of the statement, so the file is complete when
        // its path is returned.
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }

    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        // A missing or unreadable file gives an empty string.
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::vector<std::string> List() const
    {
        std::vector<std::string> names;
        // Names come in directory order, which is not sorted.
        for (const auto& e : std::filesystem::directory_iterator(m_path))
            names.push_back(e.path().filename().string());
        return names;
    }

private:
    std::filesystem::path m_path;
};
