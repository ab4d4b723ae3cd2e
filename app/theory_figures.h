#pragma once
// The pictures of the theory pages, drawn by code: each page shows
// "figure:NAME" and the page store draws every name once.
#include <QImage>
#include <QStringList>

namespace zel {

QStringList NomsFiguresTheorie();
// The picture of that name (a null image for an unknown name).
QImage FigureTheorie(const QString& nom);

}  // namespace zel
