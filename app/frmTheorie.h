#pragma once
// The theory window: a page viewer for the 23 pages that explain what the
// program computes, with previous and next buttons that wrap around and one
// button per section. The pages and their pictures are held by the hidden
// window frmListeAide, loaded once on the first page shown.
#include <QImage>
#include <QTextBrowser>
#include <functional>
#include <map>
#include <vector>

#include "platform/controls.h"
#include "platform/forms.h"

namespace zel {

// The page area: a read-only browser whose pictures ("figure:NAME") come
// from the page store.
class PageTheorie : public QTextBrowser {
  Q_OBJECT
 public:
  explicit PageTheorie(QWidget* parent = nullptr);
  ZEL_CONTROL_COMMON
  std::function<QImage(const QString& nom)> Figure;

 protected:
  QVariant loadResource(int type, const QUrl& name) override;
};

class frmTheorie : public Form {
 public:
  frmTheorie();
  void Form_Load() override;

  PageTheorie Picture1;
  Label Label2, Label1;  // "page" and the page number
  CommandButton Command1, Command2;  // "<", ">"
  CommandButton Command3, Command4, Command6, Command8, Command5, Command7;  // sections
};

// Never shown: the 23 theory pages (HTML) and the pictures they show.
class frmListeAide : public Form {
 public:
  static constexpr int kPages = 23;
  frmListeAide();
  void Form_Load() override;
  QString Page(int n) const;
  QImage Figure(const QString& nom) const;

 private:
  std::vector<QString> pages_;
  std::map<QString, QImage> figures_;
};

// Shows page n (clamped to 0..22) in the theory window.
void AffichePageTheorie(int n);
// The Theory command: the wait notice covers the first loading.
void OuvreTheorie();

}  // namespace zel
