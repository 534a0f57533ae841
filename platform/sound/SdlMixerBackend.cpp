#include "platform/sound/SdlMixerBackend.h"

#include "platform/sound/MidiBytes.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace
{

constexpr int kWaveChannel = 0;
constexpr int kFrequency = 44100;
constexpr int kChunkFrames = 1024;

// The file's size when it is a regular file of at most nMax bytes.
bool RegularFileSize(const std::string& strPath, size_t nMax, size_t& nSize)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(strPath, ec))
        return false;
    const uintmax_t n = std::filesystem::file_size(strPath, ec);
    if (ec || n > nMax)
        return false;
    nSize = static_cast<size_t>(n);
    return true;
}

bool ReadWholeFile(const std::string& strPath, size_t nMax, std::vector<uint8_t>& arrBytes)
{
    size_t nSize = 0;
    if (!RegularFileSize(strPath, nMax, nSize))
        return false;
    std::ifstream in(strPath, std::ios::binary);
    if (!in)
        return false;
    arrBytes.resize(nSize);
    if (nSize > 0 && !in.read(reinterpret_cast<char*>(arrBytes.data()), static_cast<std::streamsize>(nSize)))
        return false;
    // Nothing more than the size said (the file may have grown meanwhile: refuse it).
    return in.peek() == std::ifstream::traits_type::eof();
}

} // namespace

struct SdlMixerBackend::Impl
{
    std::string strSoundFont;
    bool bDevice = false;
    int nFrequency = kFrequency;
    int nFrameBytes = 4;
    Mix_Chunk* pChunk = nullptr;
    Mix_Music* pMusic = nullptr;
    std::vector<uint8_t> arrMidi;  // the tune's bytes, kept while it is open
    std::string strOpenPath;

    bool EnsureDevice()
    {
        if (bDevice)
            return true;
        // SDL would otherwise turn SIGINT and SIGTERM into events that nobody reads here, and the
        // program could no longer be stopped by them.
        SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return false;
        Mix_Init(MIX_INIT_MID);
        if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkFrames) != 0)
        {
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        int nFreq = 0;
        Uint16 nFormat = 0;
        int nChannels = 0;
        if (Mix_QuerySpec(&nFreq, &nFormat, &nChannels) != 0 && nFreq > 0 && nChannels > 0)
        {
            nFrequency = nFreq;
            nFrameBytes = (SDL_AUDIO_BITSIZE(nFormat) / 8) * nChannels;
        }
        if (!strSoundFont.empty())
            Mix_SetSoundFonts(strSoundFont.c_str());
        bDevice = true;
        return true;
    }

    void FreeChunk()
    {
        if (pChunk == nullptr)
            return;
        Mix_HaltChannel(kWaveChannel);
        Mix_FreeChunk(pChunk);
        pChunk = nullptr;
    }

    void FreeMusic()
    {
        if (pMusic != nullptr)
        {
            Mix_HaltMusic();
            Mix_FreeMusic(pMusic);
            pMusic = nullptr;
        }
        arrMidi.clear();
        arrMidi.shrink_to_fit();
        strOpenPath.clear();
    }

    void WaitForWave(const Mix_Chunk* pPlaying)
    {
        // The sound's own length and a second to spare: a stalled device never hangs the caller.
        const uint64_t nLengthMs = nFrameBytes > 0 && nFrequency > 0
                                       ? uint64_t(pPlaying->alen) * 1000u / uint64_t(nFrameBytes) / uint64_t(nFrequency)
                                       : 0;
        const uint64_t nDeadline = SDL_GetTicks64() + nLengthMs + 1000u;
        while (Mix_Playing(kWaveChannel) != 0 && SDL_GetTicks64() < nDeadline)
            SDL_Delay(5);
    }
};

SdlMixerBackend::SdlMixerBackend(std::string strSoundFont) : m_pImpl(std::make_unique<Impl>())
{
    m_pImpl->strSoundFont = std::move(strSoundFont);
}

SdlMixerBackend::~SdlMixerBackend()
{
    if (!m_pImpl->bDevice)
        return;
    m_pImpl->FreeMusic();
    m_pImpl->FreeChunk();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SdlMixerBackend& SdlMixerBackend::Process()
{
    static SdlMixerBackend s_Backend;
    return s_Backend;
}

SoundStatus SdlMixerBackend::PlayWave(const std::string& strPath, bool bWait)
{
    size_t nSize = 0;
    if (!RegularFileSize(strPath, kMaxWaveBytes, nSize))
        return SoundStatus::BadFile;
    if (!m_pImpl->EnsureDevice())
        return SoundStatus::NoDevice;

    m_pImpl->FreeChunk();
    SDL_RWops* pFile = SDL_RWFromFile(strPath.c_str(), "rb");
    if (pFile == nullptr)
        return SoundStatus::BadFile;
    m_pImpl->pChunk = Mix_LoadWAV_RW(pFile, 1);
    if (m_pImpl->pChunk == nullptr)
        return SoundStatus::BadFile;
    if (Mix_PlayChannel(kWaveChannel, m_pImpl->pChunk, 0) < 0)
        return SoundStatus::Failed;
    if (bWait)
        m_pImpl->WaitForWave(m_pImpl->pChunk);
    return SoundStatus::Ok;
}

void SdlMixerBackend::StopWave()
{
    if (m_pImpl->bDevice)
        Mix_HaltChannel(kWaveChannel);
}

SoundStatus SdlMixerBackend::OpenMidi(const std::string& strPath)
{
    m_pImpl->FreeMusic();

    std::vector<uint8_t> arrFile;
    if (!ReadWholeFile(strPath, kMaxMidiBytes, arrFile))
        return SoundStatus::BadFile;
    const std::span<const uint8_t> smf = FindStandardMidi(arrFile);
    if (!IsStandardMidi(smf))
        return SoundStatus::BadFile;
    if (m_pImpl->strSoundFont.empty() || !m_pImpl->EnsureDevice())
        return SoundStatus::NoDevice;

    m_pImpl->arrMidi.assign(smf.begin(), smf.end());
    SDL_RWops* pMem = SDL_RWFromConstMem(m_pImpl->arrMidi.data(), static_cast<int>(m_pImpl->arrMidi.size()));
    if (pMem == nullptr)
    {
        m_pImpl->FreeMusic();
        return SoundStatus::Failed;
    }
    m_pImpl->pMusic = Mix_LoadMUSType_RW(pMem, MUS_MID, 1);
    if (m_pImpl->pMusic == nullptr)
    {
        m_pImpl->FreeMusic();
        return SoundStatus::Failed;
    }
    m_pImpl->strOpenPath = strPath;
    return SoundStatus::Ok;
}

const std::string& SdlMixerBackend::OpenMidiPath() const
{
    return m_pImpl->strOpenPath;
}

SoundStatus SdlMixerBackend::PlayMidi()
{
    if (m_pImpl->pMusic == nullptr)
        return SoundStatus::Failed;
    return Mix_PlayMusic(m_pImpl->pMusic, 0) == 0 ? SoundStatus::Ok : SoundStatus::Failed;
}

void SdlMixerBackend::StopMidi()
{
    if (m_pImpl->pMusic != nullptr)
        Mix_HaltMusic();
}

void SdlMixerBackend::CloseMidi()
{
    m_pImpl->FreeMusic();
}

bool SdlMixerBackend::IsDeviceOpen() const
{
    return m_pImpl->bDevice;
}

bool SdlMixerBackend::IsWavePlaying() const
{
    return m_pImpl->bDevice && Mix_Playing(kWaveChannel) != 0;
}

bool SdlMixerBackend::IsMidiPlaying() const
{
    return m_pImpl->pMusic != nullptr && Mix_PlayingMusic() != 0;
}
