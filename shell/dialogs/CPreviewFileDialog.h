// The open-file dialog of Set Background Image: the file list with a preview column at its
// right: a "Preview" check box, the selected picture scaled into a 100 x 100 box, and four
// lines under it (file name, picture size, file size, creation date). The caller shows it
// modally and, on wxID_OK, takes GetPath().
#pragma once

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/filectrl.h>
#include <wx/image.h>

#include "shell/dialogs/PreviewInfo.h"

class wxCheckBox;
class wxStaticText;

class CPreviewFileDialog : public wxDialog
{
public:
    static constexpr int IDC_PREVIEW = 15969;
    static constexpr const char* kBackgroundWildcard = "PNG, BMP, GIF, JPG Files|*.png;*.bmp;*.jpg;*gif|All Files|*.*";

    CPreviewFileDialog(wxWindow* parent, const wxString& wildcard = kBackgroundWildcard,
                       const wxString& defaultDir = wxEmptyString, const wxString& defaultFile = wxEmptyString);

    // The chosen file's full path once the dialog ended with wxID_OK.
    wxString GetPath() const { return m_strPath; }

    // What the dialog does when the file list's selection moves to path (a full path, or
    // empty for none), and when the list changes its folder.
    void OnFileNameChange(const wxString& path);
    void OnFolderChange();
    void OnBnClickedPreview(wxCommandEvent& event);
    void UpdateInfo(bool show);

    // The size the picture is drawn at in the box now; empty when the box is empty.
    PreviewSize DrawnPreviewSize() const;

    // Paints the preview box into dc (100 x 100 at the top-left).
    void DrawPreview(wxDC& dc);

    wxFileCtrl* m_fileCtrl = nullptr;
    wxCheckBox* m_btnPreview = nullptr;
    bool m_bPreview = true;
    wxImage m_image;
    wxStaticText* m_stcFileName = nullptr;
    wxStaticText* m_stcDimensions = nullptr;
    wxStaticText* m_stcCreated = nullptr;
    wxStaticText* m_stcSize = nullptr;
    wxWindow* m_previewBox = nullptr;

private:
    void OnSelectionChanged(wxFileCtrlEvent& event);
    void OnFolderChanged(wxFileCtrlEvent& event);
    void OnFileActivated(wxFileCtrlEvent& event);
    void OnOk(wxCommandEvent& event);
    bool Accept(const wxString& path);
    void LoadSelected();
    void RedrawPreview();

    wxString m_strSelected;  // the file selected in the list now
    wxString m_strPath;      // the file chosen with OK
    wxBitmap m_scaled;       // m_image scaled into the box
};
