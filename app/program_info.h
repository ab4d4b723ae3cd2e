#pragma once
// What the information window says about the program and where its links
// lead. The three link targets are settings: the labels may show other text.

namespace zel::infos {

inline constexpr const char* kNom = "Zelvane";
inline constexpr const char* kVersion = "0.1.0";
inline constexpr const char* kParution = "12/2026";
inline constexpr const char* kDescriptionFr = "Fabrique de forme des grains\nen lames minces";
inline constexpr const char* kDescriptionEn = "Grain shape fabric in rock sections";
// Link targets.
inline constexpr const char* kPageProjet = "https://zelvane.example.org/";
inline constexpr const char* kPageCours = "https://zelvane.example.org/course/";
inline constexpr const char* kAdresseContact = "contact@zelvane.example.org";

}  // namespace zel::infos
