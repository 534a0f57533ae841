#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempFolder
{
public:
    TempFolder()
    {
        std::string strTemplate = (std::filesystem::temp_directory_path() / "kc-sound-XXXXXX").string();
        if (mkdtemp(strTemplate.data()) != nullptr)
            m_path = strTemplate;
    }
    ~TempFolder()
    {
        std::error_code ec;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

    // Writes a file (making its folders) and returns its path as text.
    std::string Write(const std::string& strName, const std::vector<uint8_t>& arrBytes) const
    {
        const std::filesystem::path p = m_path / strName;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream out(p, std::ios::binary);
        out.write(reinterpret_cast<const char*>(arrBytes.data()), std::streamsize(arrBytes.size()));
        return p.string();
    }
    std::string Write(const std::string& strName, const std::string& strText) const
    {
        return Write(strName, std::vector<uint8_t>(strText.begin(), strText.end()));
    }
    std::string Folder(const std::string& strName) const
    {
        const std::filesystem::path p = m_path / strName;
        std::filesystem::create_directories(p);
        return p.string();
    }

private:
    std::filesystem::path m_path;
};

inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A minimal valid standard MIDI file: one track with a single short note.
inline std::vector<uint8_t> TinyMidi()
{
    return {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,
            'M', 'T', 'r', 'k', 0, 0, 0, 12,
            0x00, 0x90, 60, 100,
            0x60, 0x80, 60, 64,
            0x00, 0xFF, 0x2F, 0x00};
}
