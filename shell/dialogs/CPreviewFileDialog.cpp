/*
 * Builds an open-file dialog with a wxFileCtrl on the left and a fixed-pixel preview column on the
 * right. Selection events go to OnFileNameChange. It stores the path and, while preview is on and
 * the extension is a picture one, loads and scales the picture, repaints the box and fills the
 * four info lines. The box's paint handler draws only what DrawnPreviewSize allows, so m_bPreview,
 * m_strSelected and m_scaled together decide what it shows. OK and a double click both go through
 * Accept, which takes only an existing regular file into m_strPath.
 */
#include "shell/dialogs/CPreviewFileDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcbuffer.h>
#include <wx/filectrl.h>
#include <wx/filename.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <system_error>

#include "shell/dialogs/SafePicture.h"

namespace {

constexpr int kColumnWidth = 180;
constexpr int kLineWidth = 140;
constexpr int kLineHeight = 15;

std::filesystem::path ToPath(const wxString& s)
{
    return std::filesystem::path(std::string(s.utf8_str()));
}

} // namespace

CPreviewFileDialog::CPreviewFileDialog(wxWindow* parent, const wxString& wildcard, const wxString& defaultDir,
                                       const wxString& defaultFile)
    : wxDialog(parent, wxID_ANY, "Open", wxDefaultPosition, wxSize(900, 560),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    // The filter goes through CaseBlindWildcard so that, for example, *.png also lists PHOTO.PNG
    // on a case-sensitive file system.
    m_fileCtrl = new wxFileCtrl(this, wxID_ANY, defaultDir, defaultFile,
                                wxString::FromUTF8(CaseBlindWildcard(std::string(wildcard.utf8_str()))),
                                wxFC_OPEN | wxFC_NOSHOWHIDDEN);

    // The preview column, laid out as the check box, the box and the four lines below it.
    auto* column = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxSize(kColumnWidth, 300));
    m_btnPreview = new wxCheckBox(column, IDC_PREVIEW, "Preview", wxPoint(40, 40), wxSize(100, 30));
    // The check box starts from m_bPreview; OnBnClickedPreview relies on the two staying equal.
    m_btnPreview->SetValue(m_bPreview);
    m_previewBox = new wxWindow(column, wxID_ANY, wxPoint(40, 80), wxSize(kPreviewBox, kPreviewBox));
    m_previewBox->SetBackgroundStyle(wxBG_STYLE_PAINT);
    auto line = [column](int index) {
        return new wxStaticText(column, wxID_ANY, wxEmptyString, wxPoint(20, 190 + index * kLineHeight),
                                wxSize(kLineWidth, kLineHeight), wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    };
    m_stcFileName = line(0);
    m_stcDimensions = line(1);
    m_stcSize = line(2);
    m_stcCreated = line(3);
    for (wxStaticText* text : {m_stcFileName, m_stcDimensions, m_stcSize, m_stcCreated})
        text->SetFont(text->GetFont().Smaller());
    // The minimum height covers the last info line: 190 + 4 * 15 + 10 = 260 pixels.
    column->SetMinSize(wxSize(kColumnWidth, 190 + 4 * kLineHeight + 10));

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(m_fileCtrl, 1, wxEXPAND | wxALL, 6);
    top->Add(column, 0, wxTOP, 6);
    auto* buttons = new wxStdDialogButtonSizer;
    auto* open = new wxButton(this, wxID_OK, "&Open");
    open->SetDefault();
    buttons->AddButton(open);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, "&Cancel"));
    buttons->Realize();
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(top, 1, wxEXPAND);
    all->Add(buttons, 0, wxEXPAND | wxALL, 6);
    SetSizer(all);

    // wxAutoBufferedPaintDC needs the wxBG_STYLE_PAINT set above, and DrawPreview does all the
    // drawing, including clearing.
    m_previewBox->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(m_previewBox);
        DrawPreview(dc);
    });
    m_btnPreview->Bind(wxEVT_CHECKBOX, &CPreviewFileDialog::OnBnClickedPreview, this);
    m_fileCtrl->Bind(wxEVT_FILECTRL_SELECTIONCHANGED, &CPreviewFileDialog::OnSelectionChanged, this);
    m_fileCtrl->Bind(wxEVT_FILECTRL_FOLDERCHANGED, &CPreviewFileDialog::OnFolderChanged, this);
    m_fileCtrl->Bind(wxEVT_FILECTRL_FILEACTIVATED, &CPreviewFileDialog::OnFileActivated, this);
    // This handler doesn't call Skip, so the dialog's default OK handling never ends it. Only a
    // successful Accept does, and a failed one just beeps.
    Bind(wxEVT_BUTTON, &CPreviewFileDialog::OnOk, this, wxID_OK);
    CentreOnParent();
}

void CPreviewFileDialog::OnSelectionChanged(wxFileCtrlEvent&)
{
    OnFileNameChange(m_fileCtrl->GetPath());
}

void CPreviewFileDialog::OnFolderChanged(wxFileCtrlEvent&)
{
    OnFolderChange();
}

void CPreviewFileDialog::OnFileActivated(wxFileCtrlEvent&)
{
    // A double click ends the dialog like OK, but a failed Accept here gives no beep.
    Accept(m_fileCtrl->GetPath());
}

void CPreviewFileDialog::OnOk(wxCommandEvent&)
{
    if (!Accept(m_fileCtrl->GetPath()))
        wxBell();
}

bool CPreviewFileDialog::Accept(const wxString& path)
{
    // Only an existing file is taken.
    std::error_code ec;
    // The error_code overload returns false instead of throwing, so empty selections, folders and
    // vanished files are all refused.
    if (path.empty() || !std::filesystem::is_regular_file(ToPath(path), ec))
        return false;
    m_strPath = path;
    // Outside a modal loop only the return code is set, so the dialog can also be driven without
    // ShowModal.
    if (IsModal())
        EndModal(wxID_OK);
    else
        SetReturnCode(wxID_OK);
    return true;
}

void CPreviewFileDialog::LoadSelected()
{
    // Both are reset first, so a failed load leaves nothing of the previous picture to draw or
    // describe.
    m_image = wxImage();
    m_scaled = wxBitmap();
    if (!LoadPictureSafely(ToPath(m_strSelected), m_image))
        return;
    const PreviewSize size = FitPreview(m_image.GetWidth(), m_image.GetHeight());
    // For an empty fit m_scaled stays invalid, which DrawnPreviewSize treats as nothing to draw.
    if (!size.Empty())
        m_scaled = wxBitmap(m_image.Scale(size.width, size.height, wxIMAGE_QUALITY_HIGH));
}

void CPreviewFileDialog::RedrawPreview()
{
    m_previewBox->Refresh();
    m_previewBox->Update();
}

void CPreviewFileDialog::OnFileNameChange(const wxString& path)
{
    // The selection is stored even when nothing is previewed, so DrawnPreviewSize and a later
    // switch back on both see the current file.
    m_strSelected = path;
    if (!IsPreviewExtension(std::string(path.utf8_str())) || !m_bPreview)
        return;
    LoadSelected();
    RedrawPreview();
    UpdateInfo(true);
}

void CPreviewFileDialog::OnFolderChange()
{
    // With no selection DrawnPreviewSize is empty, so the box's next paint only clears it.
    m_strSelected.clear();
    Refresh();
    Update();
}

void CPreviewFileDialog::OnBnClickedPreview(wxCommandEvent&)
{
    // The flag is flipped rather than read from the control; setting the control afterwards keeps
    // both in step.
    m_bPreview = !m_bPreview;
    m_btnPreview->SetValue(m_bPreview);
    // Back on, the box shows the file selected now, not one chosen before it went off.
    if (m_bPreview && IsPreviewExtension(std::string(m_strSelected.utf8_str())))
        LoadSelected();
    RedrawPreview();
    UpdateInfo(m_bPreview);
}

void CPreviewFileDialog::UpdateInfo(bool show)
{
    if (!show) {
        for (wxStaticText* text : {m_stcFileName, m_stcDimensions, m_stcSize, m_stcCreated})
            text->SetLabel(wxEmptyString);
        return;
    }
    // Each line stays empty when its value can't be got: dimensions without a loaded image, size
    // when file_size reports an error, date when FileCreationDate fails.
    const std::filesystem::path path = ToPath(m_strSelected);
    m_stcFileName->SetLabel(wxString::FromUTF8(path.filename().string()));
    m_stcDimensions->SetLabel(m_image.IsOk() ? wxString(FormatPreviewDimensions(m_image.GetWidth(), m_image.GetHeight()))
                                             : wxString());
    std::error_code ec;
    const uintmax_t bytes = std::filesystem::file_size(path, ec);
    m_stcSize->SetLabel(ec ? wxString() : wxString(FormatPreviewFileSize(bytes)));
    int day = 0, month = 0, year = 0;
    m_stcCreated->SetLabel(FileCreationDate(path, day, month, year) ? wxString(FormatPreviewCreated(day, month, year))
                                                                    : wxString());
}

PreviewSize CPreviewFileDialog::DrawnPreviewSize() const
{
    // Something is drawn only when preview is on, the current selection has a picture extension
    // and LoadSelected produced a scaled bitmap.
    if (!m_bPreview || !IsPreviewExtension(std::string(m_strSelected.utf8_str())) || !m_scaled.IsOk())
        return {};
    return {m_scaled.GetWidth(), m_scaled.GetHeight()};
}

void CPreviewFileDialog::DrawPreview(wxDC& dc)
{
    dc.SetBackground(wxBrush(m_previewBox->GetParent()->GetBackgroundColour()));
    dc.Clear();
    const PreviewSize size = DrawnPreviewSize();
    if (size.Empty())
        return;
    // PreviewOffset's width and height are used as the x and y of the bitmap's top-left corner.
    const PreviewSize at = PreviewOffset(size);
    dc.DrawBitmap(m_scaled, at.width, at.height);
}
