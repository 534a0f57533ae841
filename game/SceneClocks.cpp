// CScene: the two clocks, the sound effects and the background music.
#include "game/CScene.h"
#include "sound/ISoundBackend.h"

int CScene::IsClockRunning() const
{
    return (m_bGameRunning && !m_Board.m_bGameOver) ? 1 : 0;
}

void CScene::ResetClocks()
{
    m_stWhite.Reset();
    m_stBlack.Reset();
}

void CScene::TickClock()
{
    const uint32_t nNow = m_ClockMs();
    if (nNow - m_nLastClockSecond < 1000u)
        return;
    m_nLastClockSecond = nNow;

    bool bWhite = false;
    if (IsOnePlayer()) {
        // The computer plays the colour the player does not; its clock runs while it thinks.
        const bool bThinking = m_Board.m_bThinking != 0;
        bWhite = (bThinking && m_nPlayerColor == 1) || (!bThinking && m_nPlayerColor == 0);
    } else if (IsTwoPlayers() && !m_bNetGame) {
        bWhite = m_nCurrentMove == 0;
    } else if (IsTwoPlayers()) {
        bWhite = (m_nPlayerColor == 0 && !m_bWaitOpponent) || (m_nPlayerColor == 1 && m_bWaitOpponent);
    }

    SceneClock& clock = bWhite ? m_stWhite : m_stBlack;
    if (++clock.wSecond >= 60) {
        clock.wSecond = 0;
        if (++clock.wMinute >= 60) {
            clock.wMinute = 0;
            ++clock.wHour;
        }
    }
}

std::string CScene::SoundEffectPath(int nCode) const
{
    const char* pszName = nCode == 0 ? "step.wav" : nCode == 1 ? "mat.wav" : nullptr;
    if (!pszName)
        return {};
    return (m_ProgramDir / "Sounds" / pszName).string();
}

void CScene::PlaySoundEffect(int nCode)
{
    if (!m_bSoundEffects)
        return;
    const std::string strPath = SoundEffectPath(nCode);
    if (strPath.empty())
        return;
    // The effect plays beside the music and the game goes on meanwhile; a missing file
    // plays nothing.
    m_SoundBackend.PlayWave(strPath, false);
}

std::string CScene::MusicPath(int n) const
{
    return (m_ProgramDir / "Sounds" / (std::to_string(n) + ".mid")).string();
}

void CScene::PlayMusic()
{
    int nRandom = 0;
    if (m_Random15) {
        nRandom = m_Random15();
    } else {
        // A fixed-seed linear congruential generator: every run plays the same sequence.
        m_nRandomState = m_nRandomState * 214013u + 2531011u;
        nRandom = static_cast<int>(m_nRandomState >> 16);
    }
    nRandom &= 0x7FFF;
    const int n = static_cast<int>(nRandom / 32768.0 * 900.0) % 4 + 1;
    m_Sound.Play(MusicPath(n));
}

void CScene::StopMusic()
{
    m_Sound.Stop();
}
