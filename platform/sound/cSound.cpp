#include "platform/sound/cSound.h"

#include "platform/sound/ISoundBackend.h"
#include "platform/sound/SdlMixerBackend.h"

#include <filesystem>
#include <system_error>

namespace
{

bool EqualsNoCase(const std::string& strA, const char* szB)
{
    size_t n = 0;
    for (; szB[n] != '\0'; ++n)
    {
        if (n >= strA.size())
            return false;
        char a = strA[n];
        char b = szB[n];
        if (a >= 'A' && a <= 'Z')
            a = static_cast<char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z')
            b = static_cast<char>(b - 'A' + 'a');
        if (a != b)
            return false;
    }
    return n == strA.size();
}

uint32_t MidiCode(SoundStatus status)
{
    switch (status)
    {
    case SoundStatus::Ok:
        return cSound::kStarted;
    case SoundStatus::NoDevice:
        return cSound::kNoMidiDevice;
    case SoundStatus::BadFile:
        return cSound::kMidiInvalidFile;
    case SoundStatus::Failed:
        break;
    }
    return cSound::kMidiInternalError;
}

} // namespace

cSound::cSound() : m_Backend(SdlMixerBackend::Process())
{
}

cSound::cSound(ISoundBackend& backend) : m_Backend(backend)
{
}

cSound::~cSound() = default;

uint32_t cSound::Play(const char* szPath)
{
    if (szPath == nullptr)
        return kFileNotFound;
    return Play(std::string(szPath));
}

uint32_t cSound::Play(const std::string& strPath)
{
    std::error_code ec;
    const std::filesystem::file_status st = std::filesystem::status(strPath, ec);
    if (strPath.empty() || ec || !std::filesystem::exists(st) || std::filesystem::is_directory(st))
        return kFileNotFound;

    // The extension runs from the last dot of the whole path, so a dot in a folder name counts
    // when the file name has none.
    const size_t nDot = strPath.rfind('.');
    if (nDot == std::string::npos)
        return kUnknownType;
    const std::string strExt = strPath.substr(nDot);

    if (EqualsNoCase(strExt, ".wav"))
    {
        Stop();
        return m_Backend.PlayWave(strPath, false) == SoundStatus::Ok ? kStarted : kWaveFailed;
    }

    if (EqualsNoCase(strExt, ".mid") || EqualsNoCase(strExt, ".midi") || EqualsNoCase(strExt, ".rmi"))
    {
        Stop();
        // The same tune again is not opened anew; it restarts from its beginning. The comparison
        // is exact, so another letter case opens the file again. A tune that failed to open is
        // not open, so the next call tries again.
        if (strPath != m_Backend.OpenMidiPath())
        {
            m_Backend.CloseMidi();
            const SoundStatus opened = m_Backend.OpenMidi(strPath);
            if (opened != SoundStatus::Ok)
                return MidiCode(opened);
        }
        return MidiCode(m_Backend.PlayMidi());
    }

    return kUnknownType;
}

void cSound::Stop()
{
    m_Backend.StopWave();
    m_Backend.StopMidi();
}
