#pragma once
// The settings file store: plain functions over one in-memory copy of the
// settings file (INI text: "[Section]" header lines, "Key=Value" lines, and any
// other line, which is kept and written back unchanged).
//
// Every caller uses one pattern within one operation on the main thread:
//   OpenIniFile(path); ...reads, writes, DeleteKey...; WriteIniFile(path) when
//   something changed; CloseIniFile();
// There is one loaded copy for the whole program; opening discards the last.
//
// Conventions of every function below:
// - Strings come in as NUL-terminated UTF-8 (const char*); a null pointer is
//   a missing argument. Strings go out as std::string.
// - Sections and keys match without regard to the case of ASCII letters. A key
//   is the whole text before the first "=" of its line, spaces included; the
//   first matching header, and the first matching key under it, win.
// - Every read takes a default, returned when the section or key is missing.
// - Numbers are written as text independent of the locale: integers as
//   decimal, doubles as "%1.10E" (8.0000000000E-01), booleans as "1" / "0".
// - Lines are read whole, of any length, LF or CR LF ended; every line is
//   written back with a lone LF.
#include <string>

// Discards any loaded copy and loads the file at path. True when the file was
// read whole; false for a null/empty path, a missing file (the copy stays empty,
// so every read gives its default and a later write creates the file), or a
// file that exists but cannot be read whole: a read error, a size above
// platform::kMaxReadSize, or no memory for it (the copy stays empty, a line
// goes to stderr, and WriteIniFile then refuses to replace that file, so
// nothing in it is lost).
bool OpenIniFile(const char* path);

// Frees the loaded copy. Ends every access.
void CloseIniFile();

// The loaded copy as WriteIniFile writes it: every line followed by a LF.
std::string IniFileText();

// Replaces the file at path with the loaded copy, crash-safely (temporary file
// in the same folder, renamed over the old one). True on success; the copy
// stays loaded. On failure (or after a failed read of the file by OpenIniFile)
// returns false with a line on stderr, leaves the old file as it was, and frees
// the copy (the operation's changes are lost).
bool WriteIniFile(const char* path);

// The value of key in section; def (or "" when def is null) when section, key
// or def is missing or the key is not found. An empty value gives "".
std::string ReadString(const char* section, const char* key, const char* def);

// The value read as a decimal integer the way atoi does (leading blanks and a
// sign accepted, stops at the first non-digit, 0 for text without a number;
// clamped to the int range); def when missing.
int ReadInt(const char* section, const char* key, int def);

// True for the value "True", false for "False" (exact case), otherwise whether
// ReadInt of the value is not 0; def when missing.
bool ReadBool(const char* section, const char* key, bool def);

// The value read as a floating-point number (any decimal, exponent, hex, inf
// or nan form, with a "." decimal point whatever the locale); def when the key
// is missing or its value does not begin with a number. The default passes
// through the "%1.10E" text, so it comes back rounded to 11 significant digits.
double ReadDouble(const char* section, const char* key, double def);

// Sets key in section to value; does nothing unless all three are present.
// A found key keeps its line and spelling, with "=" and the new value after it;
// a missing key is inserted as "key=value" directly under the section header
// (the newest key stands first); a missing section is appended at the end as
// "[section]" followed by "key=value".
void WriteString(const char* section, const char* key, const char* value);

// WriteString with the value in decimal ("%d").
void WriteInt(const char* section, const char* key, int value);

// WriteString with "1" for true and "0" for false.
void WriteBool(const char* section, const char* key, bool value);

// WriteString with the value as "%1.10E" text in the C locale.
void WriteDouble(const char* section, const char* key, double value);

// Removes the key's line; true when it was found. The header stays even when
// no key is left under it.
bool DeleteKey(const char* section, const char* key);
