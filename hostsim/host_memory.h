// Host memory laid out byte for byte as a host has it: blocks that end against a guard
// page (so that a read or write one byte past them faults), counted arrays with their
// count and reference words, the library table, and the read-only parameter vector.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "hostsim/exports.h"

namespace hostsim {

// `size` bytes whose last byte lies right before a no-access page.
class GuardedBlock {
public:
    explicit GuardedBlock(std::size_t size);
    ~GuardedBlock();
    GuardedBlock(const GuardedBlock&) = delete;
    GuardedBlock& operator=(const GuardedBlock&) = delete;

    [[nodiscard]] std::byte* data() const { return data_; }
    [[nodiscard]] std::size_t size() const { return size_; }
    [[nodiscard]] Slot address() const { return reinterpret_cast<Slot>(data_); }
    // The bytes as they are now, to compare with later.
    [[nodiscard]] std::vector<std::byte> snapshot() const { return {data_, data_ + size_}; }
    void fill(std::byte value) const { std::memset(data_, static_cast<int>(value), size_); }
    // From here on the block can be read but a write into it faults.
    void makeReadOnly() const;

private:
    std::byte* mapping_ = nullptr;
    std::size_t mappingSize_ = 0;
    std::byte* data_ = nullptr;
    std::size_t size_ = 0;
};

// The host memory one call is handed, block by block, each filled with 0xA5 before the
// call, so that what the call wrote shows in their state after it.
class CallBlocks {
public:
    GuardedBlock& block(std::size_t size);
    // Every block's bytes as they are now, in the order they were made.
    [[nodiscard]] std::vector<std::vector<std::byte>> state() const;

private:
    std::vector<std::shared_ptr<GuardedBlock>> blocks_;
};

// A host text buffer of `capacity` UTF-16 units, filled with a marker unit so that what
// the plug-in wrote, and what it did not, can be told apart.
class TextBuffer {
public:
    static constexpr char16_t kMarker = u'\xA5A5';
    explicit TextBuffer(std::size_t capacity, std::u16string_view initial = {});

    [[nodiscard]] Slot address() const { return block_.address(); }
    [[nodiscard]] char16_t* units() const { return reinterpret_cast<char16_t*>(block_.data()); }
    [[nodiscard]] std::size_t capacity() const { return capacity_; }
    // The text up to the first NUL (or all units when there is none).
    [[nodiscard]] std::u16string text() const;
    [[nodiscard]] char16_t unit(std::size_t i) const { return units()[i]; }
    [[nodiscard]] std::vector<std::byte> snapshot() const { return block_.snapshot(); }
    void set(std::u16string_view initial);

private:
    GuardedBlock block_;
    std::size_t capacity_;
};

// A counted array: the reference count and the entry count in the eight bytes before
// entry 0, and the host's variable that holds the pointer to entry 0.
class HostArray {
public:
    HostArray(std::size_t stride, std::uint32_t count);
    HostArray(const HostArray&) = delete;
    HostArray& operator=(const HostArray&) = delete;
    // The empty array: a null pointer.
    static HostArray empty(std::size_t stride) { return HostArray(stride); }

    [[nodiscard]] std::byte* entry(std::size_t index) const { return first_ + index * stride_; }
    [[nodiscard]] std::byte* first() const { return first_; }
    [[nodiscard]] std::uint32_t count() const;
    void setCount(std::uint32_t count) const;
    [[nodiscard]] std::int32_t referenceCount() const;
    void setReferenceCount(std::int32_t value) const;
    // The address of the host's variable holding the array (how arrays come by reference).
    [[nodiscard]] Slot reference() const { return variable_->address(); }
    // Points the host's variable elsewhere (nullptr: the empty array).
    void setVariable(void* first);
    // The array pointer itself (how the parameter vector comes by value).
    [[nodiscard]] Slot pointer() const { return reinterpret_cast<Slot>(first_); }
    [[nodiscard]] std::vector<std::byte> snapshot() const;

private:
    explicit HostArray(std::size_t stride) : stride_(stride) {}
    std::size_t stride_;
    std::unique_ptr<GuardedBlock> block_;
    std::byte* first_ = nullptr;
    // The host's variable, one pointer against a guard page; its address is the reference.
    std::unique_ptr<GuardedBlock> variable_ = std::make_unique<GuardedBlock>(sizeof(void*));
};

// The host's table of loaded libraries: 56-byte entries, 17-unit names, handle at 36.
class LibraryTable {
public:
    struct Entry {
        std::u16string name;  // at most 17 units; exactly 17 leaves no NUL
        std::uint32_t handle;
    };
    explicit LibraryTable(const std::vector<Entry>& entries);
    [[nodiscard]] Slot reference() const { return array_.reference(); }
    [[nodiscard]] const HostArray& array() const { return array_; }

private:
    HostArray array_;
};

// What a call that stopped part-way may leave in one block: each byte as it was or as the
// whole call writes it; in a host text, the first part of the whole text ended by a NUL
// (the text stays terminated while it is built), and nothing touched past that.
bool leftByAStoppedCall(const std::vector<std::byte>& after, const std::vector<std::byte>& untouched,
                        const std::vector<std::byte>& written, bool text);

// A parameter vector as the host passes it, a counted array of doubles given as bit
// patterns. Its count word and entries lie on read-only pages and its reference count on
// a writable page before them: writing anything but the reference count faults.
class ReadOnlyVector {
public:
    explicit ReadOnlyVector(const std::vector<std::uint64_t>& bits);
    // A constant as a Pascal runtime lays one out: its reference count (-1, which the
    // runtime never counts) lies on the read-only pages too.
    ReadOnlyVector(const std::vector<std::uint64_t>& bits, std::int32_t constantReferenceCount);
    ~ReadOnlyVector();
    ReadOnlyVector(const ReadOnlyVector&) = delete;
    ReadOnlyVector& operator=(const ReadOnlyVector&) = delete;

    // The array pointer, as the host passes the vector by value.
    [[nodiscard]] Slot pointer() const { return reinterpret_cast<Slot>(first_); }
    [[nodiscard]] std::int32_t referenceCount() const;
    void setReferenceCount(std::int32_t value) const;

private:
    ReadOnlyVector(const std::vector<std::uint64_t>& bits, std::int32_t referenceCount, bool readOnlyReferenceCount);

    std::byte* mapping_ = nullptr;
    std::size_t mappingSize_ = 0;
    std::byte* first_ = nullptr;
};

}  // namespace hostsim
