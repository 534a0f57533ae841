#pragma once

#include "platform/sound/ISoundBackend.h"

#include <string>
#include <vector>

// A backend that plays nothing and writes down every call, for tests of whatever plays sounds.
// Each call appends one line to m_arrCalls:
//   "wave <path>" or "wave-wait <path>", "stop-wave",
//   "open <path>", "play", "stop-midi", "close".
// The answers are set through the m_... result members.
class RecordingSoundBackend : public ISoundBackend
{
public:
    SoundStatus PlayWave(const std::string& strPath, bool bWait) override;
    void StopWave() override;
    SoundStatus OpenMidi(const std::string& strPath) override;
    std::string OpenMidiPath() const override;
    SoundStatus PlayMidi() override;
    void StopMidi() override;
    void CloseMidi() override;

    std::vector<std::string> m_arrCalls;
    SoundStatus m_WaveResult = SoundStatus::Ok;
    SoundStatus m_OpenResult = SoundStatus::Ok;
    SoundStatus m_PlayResult = SoundStatus::Ok;
    bool m_bMidiPlaying = false;

private:
    std::string m_strOpenPath;
};
