// Comments of a design: the comment record (KcamMsgDBPrim), the comment store (KcamMsgDB) and the comment
// file beside the design (board.pcb -> board.msb, panel.pnl -> panel.msl) that viewers of the design share.
//
// Comment file: no header; records one after the other, each a record text followed by FS (0x1C); bytes
// after the last FS are ignored. Line ends are CR LF in the file and LF in memory. A record text is five
// fields, each ended by FF (0x0C):
//
//   field  contents
//   1      number "," kind "," deleted "," shown "," user "," host     (flags "ON" or "OFF")
//   2      position x "," y, or "NULL"                                 (database units, decimal)
//   3      area x1 "," y1 "," x2 "," y2 (lower left, upper right), or "NULL"
//   4      layer names joined by ","
//   5      the comment text
//
// Escapes: a backslash before "\", ",", FF or FS stands for that byte; any other backslash is itself, so
// files of older viewers (which escaped nothing) read as they were meant. The writer escapes FF and FS in
// every field, "," in the user, host and layer names, and a backslash wherever it would otherwise be read
// as an escape (before one of the four bytes, or at the end of a field); so a text ending in "\" or a user
// name holding "," survives a round trip and can never forge fields or records. A two-byte character is
// taken whole: its second byte (0x5C is "\" in Shift-JIS) never escapes or separates anything; a first byte
// left without its second at the end of a value is not written.
//
// The numbers in a file are always 1..n in file order: writing skips deleted records and renumbers the
// rest.
#pragma once

#include "foundation/k_arrays.h"
#include "foundation/k_ring.h"
#include "foundation/k_string.h"
#include "foundation/kgeo_point.h"
#include "geometry/kgeo_box.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class KcamMsgDBPrim : public KRing {
public:
    KcamMsgDBPrim() = default;
    ~KcamMsgDBPrim() override = default;
    KRing* NewElement() const override { return new KcamMsgDBPrim; }

    std::int32_t Number() const { return number_; }
    std::int32_t Kind() const { return kind_; }
    std::int32_t Deleted() const { return deleted_; }
    std::int32_t Shown() const { return shown_; }
    void SetNumber(std::int32_t number) { number_ = number; }
    void SetKind(std::int32_t kind) { kind_ = kind; }
    void SetDeleted(std::int32_t deleted) { deleted_ = deleted != 0 ? 1 : 0; }
    void SetShown(std::int32_t shown) { shown_ = shown != 0 ? 1 : 0; }

    // Null when absent.
    const char* User() const { return user_ ? user_->c_str() : nullptr; }
    const char* Host() const { return host_ ? host_->c_str() : nullptr; }
    const char* Text() const { return text_ ? text_->c_str() : nullptr; }
    const KgeoPoint* Position() const { return position_.get(); }
    const KgeoBox* Area() const { return area_.get(); }
    const KStringArray& LayerNames() const { return layerNames_; }

    // Null leaves the value and answers 0; otherwise the value becomes a copy and the answer is 1.
    int SetUser(const char* user);
    int SetHost(const char* host);
    // As SetUser; the copy leaves out every carriage return.
    int SetText(const char* text);
    // Null removes the position or area; otherwise a copy.
    void SetPoint(const KgeoPoint* point);
    void SetBox(const KgeoBox* box);
    void SetLayerNames(const KStringArray& names);
    // Numbers and flags, then user, host, position, area, layer names and text through the setters: a
    // source without user, host or text leaves this record's, a source without position or area removes
    // this record's.
    void CopyFrom(const KcamMsgDBPrim& other);

    // The record text (see the table above); 1.
    int Format(KString& out) const;
    // Sets the record from a record text; 0 for an empty text, else 1. Missing items keep their values.
    int Parse(const KString& text);

private:
    std::int32_t number_ = 0;
    std::int32_t kind_ = 0;
    std::int32_t deleted_ = 0;
    std::int32_t shown_ = 1;
    std::optional<std::string> user_;
    std::optional<std::string> host_;
    std::unique_ptr<KgeoPoint> position_;
    std::unique_ptr<KgeoBox> area_;
    KStringArray layerNames_;
    std::optional<std::string> text_;
};

class KcamMsgDB {
public:
    KcamMsgDB() = default;
    KcamMsgDB(const KcamMsgDB&) = delete;
    KcamMsgDB& operator=(const KcamMsgDB&) = delete;

    // Records in store order.
    const KChain& Records() const { return records_; }
    std::int32_t NextNumber() const { return nextNumber_; }

    // Appends a copy; a copy without number takes the next free number and the user and host names of
    // this process. Null when it cannot be made.
    KcamMsgDBPrim* AddCopy(const KcamMsgDBPrim& record);
    // The first record of the number of `values`: its old values go to `saved`, then it takes `values`.
    // Null when no record has that number.
    KcamMsgDBPrim* Replace(const KcamMsgDBPrim& values, KcamMsgDBPrim& saved);
    // The first record of that number with its deleted flag set (MarkDeleted) or cleared (Restore); null
    // when none.
    KcamMsgDBPrim* MarkDeleted(const KcamMsgDBPrim& record);
    KcamMsgDBPrim* Restore(const KcamMsgDBPrim& record);
    KcamMsgDBPrim* Find(std::int32_t number) const;
    // Deletes every record; the next free number stays.
    void Clear() { records_.DeleteAll(); }

    // Reads the comment file of a design path (its records appended after those in the store, the next
    // free number starting again at 1); 0 for a null path or a file that cannot be read.
    int Read(const char* path);
    // Appends the records of a comment file's bytes (as Read does with the file).
    void ReadBytes(const std::string& bytes);
    // Writes the store as the comment file of a design path, whole (see kio_replace_file.h), numbering the
    // written records 1..n; 0 for a null path or a file that cannot be written. A line on the standard
    // error stream tells which. The bytes written go to *written when given.
    int Write(const char* path, std::string* written = nullptr);
    // The bytes Write would write, numbering the records that are not deleted 1..n.
    std::string FileBytes();

private:
    KChain records_;
    std::int32_t nextNumber_ = 1;
};

// The comment file of a design path: ".pcb" becomes ".msb", ".pnl" becomes ".msl", and a path that then
// ends in neither gets ".msb" appended. With `forOpen`, a footprint library (".ftp") has none: "".
std::string KcamCommentFilePath(const char* path, bool forOpen);
