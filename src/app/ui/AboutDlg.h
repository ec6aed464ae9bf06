#pragma once
// "About Tarvik": the program's picture, version, date and device library version.

#include <QDialog>

#include <string>

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    CAboutDlg(QWidget* parent, const std::string& sdkVersion);
};
