#pragma once
// The vocabulary of the component stream shared by TWriter and TReader: the
// value tags, the record signature and the reader's failure messages. Every
// message here is shown to the user as it stands.

#include <cstdint>

namespace qm {

// The one-byte tag that starts every value.
enum class TValueType : std::uint8_t
{
    ValueNull = 0,
    ValueList = 1,
    ValueInt8 = 2,
    ValueInt16 = 3,
    ValueInt32 = 4,
    ValueExtended = 5,
    ValueString = 6,
    ValueIdent = 7,
    ValueFalse = 8,
    ValueTrue = 9,
    ValueBinary = 10,
    ValueSet = 11,
    ValueLString = 12,
    ValueNil = 13,
    ValueCollection = 14,
    ValueWString = 18,   // a 4-byte count, then that many UTF-16 code units
    ValueUtf8String = 20 // a 4-byte length, then that many bytes of UTF-8
};

// "TPF0": the four bytes before every root object record.
inline constexpr char StreamSignature[4] = {'T', 'P', 'F', '0'};

// Record flags (the low four bits of a flag byte F0..FF).
inline constexpr int FilerFlagInherited = 1; // update an object read earlier
inline constexpr int FilerFlagChildPos = 2;  // an integer child position follows

namespace StreamMessages {
inline constexpr const char* InvalidStreamFormat = "Invalid stream format";
inline constexpr const char* ClassNotFound = "Class %1 not found";
inline constexpr const char* PropertyDoesNotExist = "Property does not exist";
inline constexpr const char* InvalidPropertyPath = "Invalid property path";
inline constexpr const char* PropertyReadOnly = "Property is read-only";
inline constexpr const char* InvalidPropertyValue = "Invalid property value";
inline constexpr const char* StreamReadError = "Stream read error";
inline constexpr const char* TooManyObjects =
    "The file holds more than %1 objects, the most one design can have";
inline constexpr const char* ErrorReading = "Error reading %1.%2: %3";
inline constexpr const char* BitmapNotValid = "Bitmap image is not valid";
inline constexpr const char* AncestorNotFound = "Ancestor for '%1' not found";
inline constexpr const char* InvalidComponentName = "''%1'' is not a valid component name";
inline constexpr const char* DuplicateName = "A component named %1 already exists";
inline constexpr const char* CannotCreateFile = "Cannot create file %1";
inline constexpr const char* CannotOpenFile = "Cannot open file %1";
inline constexpr const char* DesignTooLarge =
    "The design is too large to save: it takes %1 MB, and a label file holds at most %2 MB";
} // namespace StreamMessages

} // namespace qm
