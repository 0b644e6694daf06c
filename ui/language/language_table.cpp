/*
 * Turns the bytes of a table file into kEntryCount UTF-16 texts and checks each one against the
 * English entry at the same index. LoadTableFile reads the file and hands the bytes to ParseTable,
 * which accepts only a JSON array of exactly that many strings. EntriesWithOtherConversions then
 * compares the PrintfConversions of each pair of texts. LoadTableFile puts the English text in
 * place of every entry that differs and reports it.
 */
#include "ui/language/language_table.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QString>

namespace language {
namespace {

constexpr std::u16string_view kFlags = u"-+ #0'";
constexpr std::u16string_view kConversionLetters = u"diouxXeEfFgGaAcspnCS";

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Skips a field width or precision: digits or '*'.
std::size_t SkipNumber(std::u16string_view text, std::size_t i) {
  if (i < text.size() && text[i] == u'*') return i + 1;
  while (i < text.size() && IsDigit(text[i])) ++i;
  return i;
}

std::string Narrow(std::u16string_view text) {
  std::string s;
  // Each UTF-16 unit is cut to one byte. Its one caller passes only length modifiers and
  // conversion letters, which are ASCII.
  for (char16_t c : text) s += char(c);
  return s;
}

}  // namespace

std::vector<std::string> PrintfConversions(std::u16string_view text) {
  std::vector<std::string> conversions;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'%') continue;
    // "%%" is skipped whole, so in "%%d" the 'd' is plain text and no conversion is recorded.
    if (i + 1 < text.size() && text[i + 1] == u'%') {
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    while (j < text.size() && kFlags.find(text[j]) != std::u16string_view::npos) ++j;
    j = SkipNumber(text, j);
    if (j < text.size() && text[j] == u'.') j = SkipNumber(text, j + 1);
    // Flags, width and precision are left out of the result, so "%-5.2lf" gives "lf" and "%s"
    // matches "%10s".
    const std::size_t lengthStart = j;
    while (j < text.size() && std::u16string_view(u"hlLqjzt").find(text[j]) != std::u16string_view::npos)
      ++j;
    if (j < text.size() && kConversionLetters.find(text[j]) != std::u16string_view::npos) {
      conversions.push_back(Narrow(text.substr(lengthStart, j + 1 - lengthStart)));
      // Scanning resumes after the conversion letter.
      i = j;
    } else {
      // Here i is not advanced, so the characters after the lone '%' are read as ordinary text.
      // "50%!" gives "?", and so does a '%' at the end of the text.
      conversions.push_back("?");
    }
  }
  return conversions;
}

std::optional<Entries> ParseTable(std::string_view json, std::string& error) {
  QJsonParseError parseError{};
  const QJsonDocument document =
      QJsonDocument::fromJson(QByteArray(json.data(), qsizetype(json.size())), &parseError);
  if (parseError.error != QJsonParseError::NoError) {
    error = "not JSON (" + parseError.errorString().toStdString() + " at byte " +
            std::to_string(parseError.offset) + ")";
    return std::nullopt;
  }
  if (!document.isArray()) {
    error = "not a JSON array";
    return std::nullopt;
  }
  const QJsonArray array = document.array();
  // Too few or too many entries reject the whole file, not just the surplus.
  if (array.size() != kEntryCount) {
    error = std::to_string(array.size()) + " entries instead of " + std::to_string(kEntryCount);
    return std::nullopt;
  }
  Entries entries;
  entries.reserve(kEntryCount);
  for (int i = 0; i < kEntryCount; ++i) {
    // A number, a null or any other non-string value at any index also rejects the whole file.
    if (!array[i].isString()) {
      error = "entry " + std::to_string(i) + " is not a string";
      return std::nullopt;
    }
    entries.push_back(array[i].toString().toStdU16String());
  }
  return entries;
}

std::vector<int> EntriesWithOtherConversions(const Entries& table, const Entries& english) {
  std::vector<int> differing;
  // Only indices present in both tables are compared.
  const std::size_t count = std::min(table.size(), english.size());
  for (std::size_t i = 0; i < count; ++i)
    if (PrintfConversions(table[i]) != PrintfConversions(english[i])) differing.push_back(int(i));
  return differing;
}

std::optional<Entries> LoadTableFile(const std::filesystem::path& file, const Entries& english,
                                     std::vector<std::string>& problems) {
  QFile in(QString::fromStdString(file.string()));
  if (!in.open(QIODevice::ReadOnly)) {
    problems.push_back(file.string() + ": cannot be read");
    return std::nullopt;
  }
  const QByteArray bytes = in.readAll();
  std::string error;
  std::optional<Entries> table = ParseTable(std::string_view(bytes.constData(), bytes.size()), error);
  if (!table) {
    problems.push_back(file.string() + ": " + error);
    return std::nullopt;
  }
  // A text with other conversions than the program formats it with would read wrong arguments.
  for (int i : EntriesWithOtherConversions(*table, english)) {
    problems.push_back(file.string() + ": entry " + std::to_string(i) +
                       " has other printf conversions than English");
    (*table)[std::size_t(i)] = english[std::size_t(i)];
  }
  // The table is returned even when entries were replaced. Only an unreadable or unparseable file
  // gives nothing.
  return table;
}

}  // namespace language
