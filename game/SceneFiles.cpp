// CScene: the settings file and saved games.
#include <cstdio>
#include <cstring>
#include <system_error>

#include "foundation/AsciiCase.h"
#include "foundation/CStrList.h"
#include "game/CScene.h"

namespace fs = std::filesystem;

namespace {

// Whether the lines hold the head of a section of this name, as the text store finds it.
bool HasSection(CStrList& lines, const char* pszName)
{
    const size_t n = std::strlen(pszName);
    for (int i = 0; i < lines.GetCount(); ++i) {
        const char* pszLine = lines.GetLine(i);
        size_t len = std::strlen(pszLine);
        while (len > 0 && (pszLine[len - 1] == ' ' || pszLine[len - 1] == '\t'))
            --len;
        if (pszLine[0] == '[' && len == n + 2 && AsciiEqualNoCase(pszLine + 1, pszName, n))
            return true;
    }
    return false;
}

FiguresRecord ToRecord(const Figure& f)
{
    return FiguresRecord{f.m_nType, f.m_nColor, f.m_nX, f.m_nY};
}

FiguresRecord ToRecord(const FigureRecord& f)
{
    return FiguresRecord{f.m_nType, f.m_nColor, f.m_nX, f.m_nY};
}

void CaptureList(const CPtrArr<Figure>& from, std::vector<FiguresRecord>& to)
{
    for (int i = 0; i < from.GetCount(); ++i)
        if (const Figure* f = from.GetAt(i))
            to.push_back(ToRecord(*f));
}

void CaptureRecords(const CArr<FigureRecord>& from, std::vector<FiguresRecord>& to)
{
    for (int i = 0; i < from.GetSize(); ++i)
        to.push_back(ToRecord(from[i]));
}

void CommitList(const std::vector<FiguresRecord>& from, CPtrArr<Figure>& to)
{
    for (const FiguresRecord& r : from) {
        Figure* f = to.AddNew();
        f->m_nType = r.type;
        f->m_nColor = r.color;
        f->m_nX = r.x;
        f->m_nY = r.y;
    }
}

void CommitRecords(const std::vector<FiguresRecord>& from, CArr<FigureRecord>& to)
{
    to.RemoveAll();
    for (const FiguresRecord& r : from)
        to.Add(FigureRecord{r.type, r.color, r.x, r.y});
}

}  // namespace

void FiguresItem::ReadValue(char* text)
{
    m_strDamage = ReadFiguresValue(text, text ? std::strlen(text) : 0, m_Image, &m_bCut);
    m_bRead = true;
}

void FiguresItem::WriteValue(FILE* file)
{
    const std::string strValue = WriteFiguresValue(m_Image);
    std::fwrite(strValue.data(), 1, strValue.size(), file);
}

void CScene::BindGameFile(bool bWithStepShown)
{
    m_GameFile.RemoveAll();
    BindSceneSettings(&m_GameFile, m_GameSettings);
    m_GameFile.SetHeader(kSettingsHeader);
    CIniPartition* pBoard = m_GameFile.AddPartition("Board");
    pBoard->AddItem("Figures", static_cast<CIniObject*>(&m_GameBoard));
    if (bWithStepShown)
        pBoard->AddItem("Step Shown", &m_nGameStepShown, INI_INT);
}

void CScene::BindSettings(CFileStorage* pStore)
{
    BindSceneSettings(pStore, *this);
}

bool CScene::SaveSettings()
{
    if (m_SettingsPath.empty())
        return false;
    std::error_code ec;
    const fs::path dir = m_SettingsPath.parent_path();
    if (!dir.empty() && !fs::is_directory(dir, ec))
        fs::create_directories(dir, ec);
    return m_Settings.Save(m_SettingsPath.c_str()) == 1;
}

void CScene::SaveSettingsAtExit()
{
    if (m_SettingsPath.empty() || SaveSettings())
        return;
    std::fprintf(stderr, "Krelo Checkers: the settings cannot be saved to \"%s\".\n", m_SettingsPath.c_str());
}

FiguresImage CScene::CaptureBoard()
{
    FiguresImage image;
    CaptureList(m_Board.m_arrFigures, image.figures);
    CaptureList(m_Board.m_arrDeletedBlack, image.deletedBlack);
    CaptureList(m_Board.m_arrDeletedWhite, image.deletedWhite);
    for (int i = 0; i < m_Board.m_arrHistory.GetCount(); ++i) {
        const HistorySnapshot* pStep = m_Board.m_arrHistory.GetAt(i);
        FiguresStep& step = image.history.emplace_back();
        for (int k = 0; k < 4; ++k)
            step.lastMove[k] = pStep->m_nLastMove[k];
        CaptureRecords(pStep->m_arrFigures, step.figures);
        CaptureRecords(pStep->m_arrDeletedWhite, step.deletedWhite);
        CaptureRecords(pStep->m_arrDeletedBlack, step.deletedBlack);
    }
    for (int i = 0; i < m_MoveTable.GetCount(); ++i) {
        const MoveListEntry* pLine = m_MoveTable.GetLine(i);
        image.moves.push_back(
            FiguresLine{pLine->text.c_str(), pLine->fromX, pLine->fromY, pLine->toX, pLine->toY});
    }
    return image;
}

void CScene::CommitBoard(const FiguresImage& image, int nStepShown)
{
    m_Board.ClearFigures();
    CommitList(image.figures, m_Board.m_arrFigures);
    CommitList(image.deletedBlack, m_Board.m_arrDeletedBlack);
    CommitList(image.deletedWhite, m_Board.m_arrDeletedWhite);

    m_Board.m_arrHistory.RemoveAll();
    for (const FiguresStep& step : image.history) {
        HistorySnapshot* pStep = m_Board.m_arrHistory.AddNew();
        for (int k = 0; k < 4; ++k)
            pStep->m_nLastMove[k] = step.lastMove[k];
        CommitRecords(step.figures, pStep->m_arrFigures);
        CommitRecords(step.deletedWhite, pStep->m_arrDeletedWhite);
        CommitRecords(step.deletedBlack, pStep->m_arrDeletedBlack);
    }
    m_MoveTable.m_nFirst = 0;
    m_MoveTable.RemoveAll();
    for (const FiguresLine& line : image.moves)
        m_MoveTable.AddLine(line.text.c_str(), line.fromX, line.fromY, line.toX, line.toY);

    m_Board.SettleLoadedGame(nStepShown);
}

bool CScene::OpenGame(const char* pszPath)
{
    if (!pszPath || !*pszPath || m_Board.IsBusy())
        return false;
    const std::string strPath = pszPath;

    // Read the file into copies of the settings and the board; nothing changes yet.
    CStrList lines;
    if (!lines.ReadFile(pszPath)) {
        if (lines.GetFault() == CStrList::Fault::TooLarge)
            ShowMessage("The game \"" + strPath + "\" cannot be opened: the file is too large (more than " +
                        std::to_string(CStrList::kMaxFileBytes / (1024 * 1024)) + " MB).");
        else if (lines.GetFault() == CStrList::Fault::Empty)
            ShowMessage("The game \"" + strPath + "\" cannot be opened: the file is empty.");
        else
            ShowMessage("The game \"" + strPath + "\" cannot be read.");
        return false;
    }
    const bool bHasBoard = HasSection(lines, "Board");
    if (!HasSection(lines, "Settings") && !bHasBoard) {
        ShowMessage("The file \"" + strPath + "\" holds no saved game.");
        return false;
    }
    // A saved game always ends with its board. Settings alone (the file cut before the
    // section "Board" or inside its head) are no game: taken into the game in place, their
    // player mode and side to move would make one that no rules allow.
    if (!bHasBoard) {
        ShowMessage("The game \"" + strPath + "\" cannot be opened: it holds no section \"Board\".");
        return false;
    }
    CopySceneSettings(*this, m_GameSettings);
    m_GameBoard.m_Image = FiguresImage();
    m_GameBoard.m_bRead = false;
    m_GameBoard.m_strDamage.clear();
    m_GameBoard.m_bCut = false;
    BindGameFile(true);
    m_nGameStepShown = -1;
    m_GameFile.SetFileName(pszPath);
    m_GameFile.LoadLines(lines);

    // A value its item could not read is damage too, whatever the later lines say.
    std::string strWhy;
    if (!m_GameFile.GetRefusals().empty()) {
        const CIniRefusal& refusal = m_GameFile.GetRefusals().front();
        strWhy = "the value of \"" + refusal.key + "\" " + refusal.why;
    }
    // A section "Board" stands for a game: without its value (cut off after the section's
    // head or inside the key, or the line deleted) the file holds no game to open, and
    // the board in place must not pass for the file's.
    if (strWhy.empty() && !m_GameBoard.m_bRead)
        strWhy = "its section \"Board\" holds no value of \"Figures\"";
    if (strWhy.empty())
        strWhy = CheckSceneSettings(m_GameSettings);
    if (strWhy.empty()) {
        strWhy = m_GameBoard.m_strDamage;
        if (strWhy.empty())
            strWhy = CheckFiguresImage(m_GameBoard.m_Image);
        if (!strWhy.empty())
            strWhy = "the value of \"Figures\" is damaged: " + strWhy;
    }
    if (!strWhy.empty()) {
        ShowMessage("The game \"" + strPath + "\" cannot be opened: " + strWhy + ".");
        m_GameBoard.m_Image = FiguresImage();
        return false;
    }

    // Accepted: the file's settings replace the current ones, then its board (which reads
    // the new player mode, colours and side to move, and settles the step shown, whether
    // the game is over and whether it runs).
    CopySceneSettings(m_GameSettings, *this);
    const size_t nStepsKept = m_GameBoard.m_Image.history.size();
    const bool bCut = m_GameBoard.m_bCut;
    CommitBoard(m_GameBoard.m_Image, m_nGameStepShown);
    m_GameBoard.m_Image = FiguresImage();

    SetTitle("Krelo Checkers - " + strPath);
    m_strGameFile = pszPath;

    if (m_pGraphics)
        m_pGraphics->SelectSky(m_nSkyNumber);
    ApplyCamera();
    Render();
    if (m_bMusic == 1)
        PlayMusic();
    else
        StopMusic();
    ResetClocks();
    SetBackgroundImage(m_strBackground.c_str());
    if (bCut)
        ShowMessage("The history of the game \"" + strPath + "\" was cut after " + std::to_string(nStepsKept) +
                    (nStepsKept == 1 ? " step" : " steps") +
                    " and its move list is lost; the position is whole.");
    return true;
}

bool CScene::SaveGame(const char* pszPath)
{
    if (!pszPath || !*pszPath || m_Board.m_bThinking)
        return false;
    const std::string strPath = pszPath;
    CopySceneSettings(*this, m_GameSettings);
    m_GameBoard.m_Image = CaptureBoard();
    m_nGameStepShown = m_Board.StepShownUnlessPlain();
    BindGameFile(m_nGameStepShown >= 0);
    const bool bSaved = m_GameFile.Save(pszPath) == 1;
    m_GameBoard.m_Image = FiguresImage();
    if (!bSaved) {
        ShowMessage("The game cannot be saved to \"" + strPath + "\".");
        return false;
    }
    SetTitle("Krelo Checkers - " + strPath);
    m_strGameFile = pszPath;
    return true;
}
