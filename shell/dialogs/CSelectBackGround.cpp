/*
 * Shows the sky folders as an icon list and reports each selection at once through m_onSwitch.
 * FillList runs on each init-dialog event. It clears the list and asks ListSkyEntries for the
 * entries. It then loads one thumbnail per entry, inserts item i with image i, and selects
 * m_nSkyNumber when it is in range. A selection event stores its index in m_nSkyNumber before
 * calling the callback, so GetSkyNumber and the next filling follow the last choice.
 */
#include "shell/dialogs/CSelectBackGround.h"

#include <wx/imaglist.h>
#include <wx/listctrl.h>

#include <vector>

#include "render/sky/SkyListing.h"
#include "shell/dialogs/DialogServices.h"
#include "shell/dialogs/SkyThumbnail.h"
#include "shell/widgets/DialogKeys.h"

CSelectBackGround::CSelectBackGround(wxWindow* parent, const std::filesystem::path& environmentDir, int skyNumber,
                                     SkySwitch onSwitch)
    : wxDialog(parent, wxID_ANY, "Set Sky", wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX),
      m_environmentDir(environmentDir),
      m_nSkyNumber(skyNumber),
      m_onSwitch(std::move(onSwitch))
{
    SetClientSize(DluSize(this, 455, 110));
    m_list = new wxListCtrl(this, 2000, wxPoint(0, 0), GetClientSize(),
                            wxLC_ICON | wxLC_SINGLE_SEL | wxLC_ALIGN_LEFT | wxLC_AUTOARRANGE | wxBORDER_SUNKEN);
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, &CSelectBackGround::OnItemChangedList, this);
    // Skip lets the default size handling run as well.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        FitListToClient();
        event.Skip();
    });
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
        FillList();
        event.Skip();
    });
    InstallDialogKeys(this);
    Centre();
}

bool CSelectBackGround::FillList()
{
    m_list->DeleteAllItems();
    // The old image list goes too, so a failure below leaves an empty list without stale icons.
    m_list->SetImageList(nullptr, wxIMAGE_LIST_NORMAL);

    std::vector<SkyEntry> entries;
    switch (ListSkyEntries(m_environmentDir, entries)) {
    case SkyListStatus::NoFolder:
        ShowDialogMessage("Can't find 'Enviroment' subdirectory!", this);
        return false;
    case SkyListStatus::CannotList:
        ShowDialogMessage("No Subdirectories!", this);
        return false;
    case SkyListStatus::Ok:
        break;
    }

    // The control doesn't own this list until AssignImageList, so it is deleted here on a
    // thumbnail failure. One unreadable folder aborts the whole filling.
    auto* images = new wxImageList(kSkyThumbnailSide, kSkyThumbnailSide, false, 1);
    for (const SkyEntry& entry : entries) {
        wxImage thumbnail;
        if (!LoadSkyThumbnail(entry.path, thumbnail)) {
            delete images;
            ShowDialogMessage(wxString::Format("Can't load Sky.jpg from '%s' directory!",
                                               wxString::FromUTF8(entry.path.string())),
                              this);
            return false;
        }
        images->Add(wxBitmap(thumbnail));
    }
    m_list->AssignImageList(images, wxIMAGE_LIST_NORMAL);
    for (size_t i = 0; i < entries.size(); ++i)
        m_list->InsertItem(static_cast<long>(i), wxString::FromUTF8(entries[i].name), static_cast<int>(i));

    // A stored number outside the items, such as -1, leaves nothing selected.
    if (m_nSkyNumber >= 0 && m_nSkyNumber < m_list->GetItemCount()) {
        const long item = m_nSkyNumber;
        m_list->SetItemState(item, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                             wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        m_list->EnsureVisible(item);
    }
    FitListToClient();
    return true;
}

void CSelectBackGround::OnItemChangedList(wxListEvent& event)
{
    const long item = event.GetIndex();
    if (item < 0)
        return;
    m_nSkyNumber = static_cast<int>(item);
    if (m_onSwitch)
        m_onSwitch(m_nSkyNumber);
}

void CSelectBackGround::FitListToClient()
{
    if (m_list)
        m_list->SetSize(GetClientSize());
}
