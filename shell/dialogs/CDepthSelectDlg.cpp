/*
 * Lets the user pick a search depth in a combo box and maps the choice to and from m_nLevel
 * through the DepthLevel helpers. The constructor places controls in dialog units, then corrects
 * for the combo's real height. OnInitDialog refills the list and selects the item for the incoming
 * level each time the dialog is shown. Select writes the level back before the dialog ends.
 */
#include "shell/dialogs/CDepthSelectDlg.h"

#include <wx/combobox.h>
#include <wx/stattext.h>

#include "shell/dialogs/DepthLevel.h"
#include "shell/dialogs/DialogServices.h"
#include "shell/widgets/DialogKeys.h"
#include "shell/widgets/FooButton.h"

CDepthSelectDlg::CDepthSelectDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Depth dialog", wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX)
{
    SetClientSize(DluSize(this, 163, 56));
    m_btnSelect = new FooButton(this, wxID_OK, "Select", Dlu(this, 28, 35), DluSize(this, 50, 14));
    m_btnCancel = new FooButton(this, wxID_CANCEL, "Cancel", Dlu(this, 87, 35), DluSize(this, 50, 14));
    m_btnSelect->SetDefault();
    new wxStaticText(this, wxID_ANY, "Select depth:", Dlu(this, 21, 10));
    new wxStaticText(this, wxID_ANY, "(It is not recommended more than 8)", Dlu(this, 20, 23));
    // Only the width comes from dialog units; a height of -1 lets the toolkit choose the combo's
    // natural height.
    m_comboDepth = new wxComboBox(this, IDC_DEPTH, wxEmptyString, Dlu(this, 67, 7), wxSize(DluSize(this, 89, 12).x, -1),
                                  0, nullptr, wxCB_DROPDOWN);

    // The combo box of the toolkit is taller than 12 dialog units: move what lies below it.
    const int comboBottom = m_comboDepth->GetRect().GetBottom();
    for (wxWindow* child : GetChildren()) {
        // Only children whose top lies below 12 dialog units and above 4 pixels under the combo
        // move down to that line. The "Select depth:" label at 10 units is not moved.
        if (child != m_comboDepth && child->GetPosition().y < comboBottom + 4 && child->GetPosition().y > Dlu(this, 0, 12).y)
            child->Move(child->GetPosition().x, comboBottom + 4);
    }
    // The client height grows so that 7 dialog units remain below the Select button.
    const int needed = m_btnSelect->GetRect().GetBottom() + Dlu(this, 0, 7).y;
    if (needed > GetClientSize().y)
        SetClientSize(GetClientSize().x, needed);

    Bind(wxEVT_INIT_DIALOG, &CDepthSelectDlg::OnInitDialog, this);
    Bind(wxEVT_BUTTON, &CDepthSelectDlg::OnBnClickedOk, this, wxID_OK);
    InstallDialogKeys(this);
    Centre();
}

void CDepthSelectDlg::OnInitDialog(wxInitDialogEvent& event)
{
    event.Skip();
    // The list is cleared first so that showing the dialog again does not repeat the items.
    m_comboDepth->Clear();
    for (int i = 1; i <= kDepthItems; ++i)
        m_comboDepth->Append(wxString::Format("%d", i));
    // A negative index means the level matches no item, so the combo shows empty.
    const int index = DepthIndexFromLevel(m_nLevel);
    if (index >= 0)
        m_comboDepth->SetSelection(index);
    else
        m_comboDepth->SetValue(wxEmptyString);
    for (FooButton* button : {m_btnSelect, m_btnCancel}) {
        button->SetGradient(true);
        button->SetType(FooButton::TypeFlat);
    }
    m_btnSelect->SetFocus();
}

void CDepthSelectDlg::OnBnClickedOk(wxCommandEvent&)
{
    // With nothing selected, GetSelection gives wxNOT_FOUND and the old level is passed as the
    // fallback.
    m_nLevel = DepthLevelFromChoice(m_comboDepth->GetSelection(), m_nLevel);
    EndDialogWith(this, wxID_OK);
}
