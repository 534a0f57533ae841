// The About box: the logo picture, the program's name and version, and two links to the
// maker (a web page and a support mail address). Made once and shown modally as often as
// asked, so a link that was opened keeps its visited colour.
#pragma once

#include <wx/dialog.h>

class FooButton;
class CStaticLink;

class CAboutDlg : public wxDialog
{
public:
    static constexpr int IDC_WEB_LINK = 6784;
    static constexpr int IDC_MAIL_LINK = 6785;
    static constexpr const char* kVersionText = "Krelo Checkers Version 2.5";
    static constexpr const char* kWebText = "krelo.example.org";
    static constexpr const char* kWebTarget = "http://krelo.example.org/";
    static constexpr const char* kMailText = "support@krelo.example.org";
    static constexpr const char* kMailTarget = "mailto:support@krelo.example.org";

    explicit CAboutDlg(wxWindow* parent = nullptr);

    FooButton* m_btnOK = nullptr;
    CStaticLink* m_linkWeb = nullptr;
    CStaticLink* m_linkMail = nullptr;
};
