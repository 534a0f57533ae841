#include "platform/sound/SdlMixerBackend.h"

#include "platform/sound/MidiBytes.h"
#include "platform/sound/QuietAudioLibraries.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace
{

constexpr int kWaveChannel = 0;
constexpr int kFrequency = 44100;
constexpr int kChunkFrames = 1024;
constexpr int kLoaderNice = 10;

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
    // Touched by the calling thread only.
    std::string strSoundFont;
    enum class Device { NotTried, Open, Failed } device = Device::NotTried;
    int nDeviceAttempts = 0;
    int nFrequency = kFrequency;
    int nFrameBytes = 4;
    Mix_Chunk* pChunk = nullptr;
    std::thread loader;  // the worker that loads tunes; ends when it has nothing to load

    // The music, shared with the worker: every SDL_mixer music call is made under the lock.
    mutable std::mutex mutex;
    mutable std::condition_variable loaded;
    Mix_Music* pMusic = nullptr;
    std::vector<uint8_t> arrMidi;  // the tune's bytes, kept while it is open
    std::string strOpenPath;
    uint64_t nLastTune = 0;        // every tune handed to the worker gets the next number
    uint64_t nLoadingTune = 0;     // the tune being loaded that is to be opened; 0: none
    std::vector<uint8_t> arrToLoad;  // its bytes, until the worker takes them
    bool bToLoad = false;
    bool bPlayWhenLoaded = false;
    bool bLoaderRunning = false;
    bool bLoadingHeld = false;     // tunes wait until loading is let go

    bool EnsureDevice()
    {
        if (device != Device::NotTried)
            return device == Device::Open;
        device = Device::Failed;
        ++nDeviceAttempts;
        QuietAudioLibraries();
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
        device = Device::Open;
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

    // Closes the tune; one that is still loading will not be opened. Called with the lock held.
    void FreeMusicLocked()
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
        nLoadingTune = 0;
        arrToLoad.clear();
        bToLoad = false;
        bPlayWhenLoaded = false;
        loaded.notify_all();
    }

    // Hands the tune's bytes to the worker, starting it when it is not running (and loading
    // is not held back).
    bool StartLoading(std::vector<uint8_t> arrBytes, const std::string& strPath)
    {
        std::unique_lock<std::mutex> lock(mutex);
        nLoadingTune = ++nLastTune;
        arrToLoad = std::move(arrBytes);
        bToLoad = true;
        strOpenPath = strPath;
        if (bLoadingHeld)
            return true;
        return EnsureLoaderRunning(lock);
    }

    // Starts the worker for the tune handed over, unless it runs already. False, with the
    // tune closed, when no thread can be started.
    bool EnsureLoaderRunning(std::unique_lock<std::mutex>& lock)
    {
        if (bLoaderRunning || !bToLoad)
            return true;
        lock.unlock();
        if (loader.joinable())
            loader.join();  // it has ended its work: the join returns at once
        lock.lock();
        try
        {
            loader = std::thread([this] { LoadTunes(); });
            bLoaderRunning = true;
        }
        catch (const std::system_error&)
        {
            FreeMusicLocked();
            return false;
        }
        return true;
    }

    // The worker: loads the latest tune handed over until there is none, then ends.
    void LoadTunes()
    {
        // Background work: the window's start-up and drawing go first (the priority is this
        // thread's own).
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kLoaderNice);
        LoadSoundFontsOnThisThreadOnly();
        std::unique_lock<std::mutex> lock(mutex);
        while (bToLoad)
        {
            const uint64_t nTune = nLoadingTune;
            std::vector<uint8_t> arrBytes = std::move(arrToLoad);
            arrToLoad.clear();
            bToLoad = false;
            lock.unlock();

            Mix_Music* pLoaded = nullptr;
            if (SDL_RWops* pMem = SDL_RWFromConstMem(arrBytes.data(), static_cast<int>(arrBytes.size())))
                pLoaded = Mix_LoadMUSType_RW(pMem, MUS_MID, 1);

            lock.lock();
            if (nTune != nLoadingTune)
            {
                // Closed or replaced meanwhile.
                if (pLoaded != nullptr)
                    Mix_FreeMusic(pLoaded);
                continue;
            }
            nLoadingTune = 0;
            if (pLoaded == nullptr)
                strOpenPath.clear();
            else
            {
                pMusic = pLoaded;
                arrMidi = std::move(arrBytes);
                if (bPlayWhenLoaded)
                    Mix_PlayMusic(pMusic, 0);
            }
            bPlayWhenLoaded = false;
            loaded.notify_all();
        }
        bLoaderRunning = false;
        lock.unlock();
        // What SDL keeps for this thread (its error text) goes with it.
        SDL_TLSCleanup();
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
    {
        // A tune still loading is not wanted any more; the worker ends after it.
        std::lock_guard<std::mutex> lock(m_pImpl->mutex);
        m_pImpl->FreeMusicLocked();
    }
    if (m_pImpl->loader.joinable())
        m_pImpl->loader.join();
    if (m_pImpl->device != Impl::Device::Open)
        return;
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
    if (m_pImpl->device == Impl::Device::Open)
        Mix_HaltChannel(kWaveChannel);
}

SoundStatus SdlMixerBackend::OpenMidi(const std::string& strPath)
{
    CloseMidi();

    std::vector<uint8_t> arrFile;
    if (!ReadWholeFile(strPath, kMaxMidiBytes, arrFile))
        return SoundStatus::BadFile;
    const std::span<const uint8_t> smf = FindStandardMidi(arrFile);
    if (!IsStandardMidi(smf))
        return SoundStatus::BadFile;
    if (m_pImpl->strSoundFont.empty() || !m_pImpl->EnsureDevice())
        return SoundStatus::NoDevice;

    std::vector<uint8_t> arrSmf(smf.begin(), smf.end());
    return m_pImpl->StartLoading(std::move(arrSmf), strPath) ? SoundStatus::Ok : SoundStatus::Failed;
}

std::string SdlMixerBackend::OpenMidiPath() const
{
    std::lock_guard<std::mutex> lock(m_pImpl->mutex);
    return m_pImpl->strOpenPath;
}

SoundStatus SdlMixerBackend::PlayMidi()
{
    std::lock_guard<std::mutex> lock(m_pImpl->mutex);
    if (m_pImpl->pMusic != nullptr)
        return Mix_PlayMusic(m_pImpl->pMusic, 0) == 0 ? SoundStatus::Ok : SoundStatus::Failed;
    if (m_pImpl->nLoadingTune != 0)
    {
        m_pImpl->bPlayWhenLoaded = true;
        return SoundStatus::Ok;
    }
    return SoundStatus::Failed;
}

void SdlMixerBackend::StopMidi()
{
    std::lock_guard<std::mutex> lock(m_pImpl->mutex);
    m_pImpl->bPlayWhenLoaded = false;
    if (m_pImpl->pMusic != nullptr)
        Mix_HaltMusic();
}

void SdlMixerBackend::CloseMidi()
{
    std::lock_guard<std::mutex> lock(m_pImpl->mutex);
    m_pImpl->FreeMusicLocked();
}

bool SdlMixerBackend::IsDeviceOpen() const
{
    return m_pImpl->device == Impl::Device::Open;
}

int SdlMixerBackend::DeviceOpenAttempts() const
{
    return m_pImpl->nDeviceAttempts;
}

void SdlMixerBackend::HoldLoading(bool bHold)
{
    std::unique_lock<std::mutex> lock(m_pImpl->mutex);
    m_pImpl->bLoadingHeld = bHold;
    if (!bHold)
        m_pImpl->EnsureLoaderRunning(lock);
}

bool SdlMixerBackend::WaitForMidiLoaded(int nTimeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_pImpl->mutex);
    return m_pImpl->loaded.wait_for(lock, std::chrono::milliseconds(nTimeoutMs),
                                    [this] { return m_pImpl->nLoadingTune == 0; });
}

bool SdlMixerBackend::IsWavePlaying() const
{
    return m_pImpl->device == Impl::Device::Open && Mix_Playing(kWaveChannel) != 0;
}

bool SdlMixerBackend::IsMidiPlaying() const
{
    std::lock_guard<std::mutex> lock(m_pImpl->mutex);
    return m_pImpl->pMusic != nullptr && Mix_PlayingMusic() != 0;
}
