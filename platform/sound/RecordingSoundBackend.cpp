/*
 * Records each ISoundBackend call as one line in m_arrCalls and answers with the configured
 * results. It keeps just enough MIDI state, the open path and a playing flag, for tests to see the
 * effect of open, play, stop and close.
 */
#include "platform/sound/RecordingSoundBackend.h"

SoundStatus RecordingSoundBackend::PlayWave(const std::string& strPath, bool bWait)
{
    m_arrCalls.push_back((bWait ? "wave-wait " : "wave ") + strPath);
    return m_WaveResult;
}

void RecordingSoundBackend::StopWave()
{
    m_arrCalls.push_back("stop-wave");
}

SoundStatus RecordingSoundBackend::OpenMidi(const std::string& strPath)
{
    m_arrCalls.push_back("open " + strPath);
    m_bMidiPlaying = false;
    // A failed open leaves no path, so later plays fail.
    m_strOpenPath = m_OpenResult == SoundStatus::Ok ? strPath : std::string();
    return m_OpenResult;
}

std::string RecordingSoundBackend::OpenMidiPath() const
{
    return m_strOpenPath;
}

SoundStatus RecordingSoundBackend::PlayMidi()
{
    m_arrCalls.push_back("play");
    // Without a successfully opened tune, play fails whatever m_PlayResult says.
    if (m_strOpenPath.empty())
        return SoundStatus::Failed;
    m_bMidiPlaying = m_PlayResult == SoundStatus::Ok;
    return m_PlayResult;
}

void RecordingSoundBackend::StopMidi()
{
    m_arrCalls.push_back("stop-midi");
    m_bMidiPlaying = false;
}

void RecordingSoundBackend::CloseMidi()
{
    m_arrCalls.push_back("close");
    m_bMidiPlaying = false;
    m_strOpenPath.clear();
}
