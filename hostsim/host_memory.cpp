/*
 * Lays out host memory so that a stray access by the plug-in faults and a permitted write can be
 * found afterwards. Text buffers, counted arrays and per-call blocks all rest on GuardedBlock,
 * which ends its data at a closed page, while ReadOnlyVector arranges pages of its own. Contents
 * are written first and protected last. Snapshots taken before and after a call feed
 * leftByAStoppedCall, which decides whether an interrupted call left an acceptable state.
 */
#include "hostsim/host_memory.h"

#include <algorithm>
#include <atomic>

#include "hostsim/field_access.h"
#include "hostsim/pages.h"

namespace hostsim {
namespace {

// The reference-count word of a counted array, read as the host's runtime reads it: the
// plug-in changes it with interlocked operations, from whatever thread calls it.
std::int32_t loadReferenceWord(const std::byte* first) {
    return std::atomic_ref<std::int32_t>(*reinterpret_cast<std::int32_t*>(const_cast<std::byte*>(first) - 8)).load();
}

using pages::Access;
using pages::pageSize;

std::size_t roundToPages(std::size_t size) {
    const std::size_t page = pageSize();
    return (size + page - 1) / page * page;
}

}  // namespace

// One page more than the data needs is mapped and closed. A block of 100 bytes with 4096-byte
// pages starts at offset 3996, so that byte 100 is the first of the closed page.
GuardedBlock::GuardedBlock(std::size_t size) : size_(size) {
    const std::size_t usable = roundToPages(size);
    mappingSize_ = usable + pageSize();
    mapping_ = pages::map(mappingSize_);
    pages::protect(mapping_ + usable, pageSize(), Access::None);
    data_ = mapping_ + usable - size;
}

GuardedBlock::~GuardedBlock() { pages::unmap(mapping_, mappingSize_); }

void GuardedBlock::makeReadOnly() const { pages::protect(mapping_, mappingSize_ - pageSize(), Access::ReadOnly); }

ReadOnlyVector::ReadOnlyVector(const std::vector<std::uint64_t>& bits) : ReadOnlyVector(bits, 1, false) {}

ReadOnlyVector::ReadOnlyVector(const std::vector<std::uint64_t>& bits, std::int32_t constantReferenceCount)
    : ReadOnlyVector(bits, constantReferenceCount, true) {}

// `start` is a page boundary, and `header` decides which words fall behind it. With 4, first_ - 8
// lies in the writable page before it; with 8, that word is the first read-only one. The bytes
// between the last entry and the guard page are padding that can be read but not written.
ReadOnlyVector::ReadOnlyVector(const std::vector<std::uint64_t>& bits, std::int32_t referenceCount,
                               bool readOnlyReferenceCount) {
    const std::size_t page = pageSize();
    // From the count word on, or from the reference count on, everything is read-only.
    const std::size_t header = readOnlyReferenceCount ? 8 : 4;
    const std::size_t readOnly = roundToPages(header + bits.size() * 8);
    mappingSize_ = page + readOnly + page;
    mapping_ = pages::map(mappingSize_);
    std::byte* const start = mapping_ + page;
    first_ = start + header;
    write<std::int32_t>(first_ - 8, 0, referenceCount);
    write<std::uint32_t>(first_ - 4, 0, static_cast<std::uint32_t>(bits.size()));
    for (std::size_t i = 0; i < bits.size(); ++i) write<std::uint64_t>(first_ + i * 8, 0, bits[i]);
    pages::protect(start, readOnly, Access::ReadOnly);
    pages::protect(start + readOnly, page, Access::None);
}

ReadOnlyVector::~ReadOnlyVector() { pages::unmap(mapping_, mappingSize_); }

std::int32_t ReadOnlyVector::referenceCount() const { return loadReferenceWord(first_); }
void ReadOnlyVector::setReferenceCount(std::int32_t value) const { write<std::int32_t>(first_ - 8, 0, value); }

// Each block is a separate mapping with its own guard page, so running past one faults instead of
// reaching the next.
GuardedBlock& CallBlocks::block(std::size_t size) {
    GuardedBlock& made = *blocks_.emplace_back(std::make_shared<GuardedBlock>(size));
    made.fill(std::byte{0xA5});
    return made;
}

std::vector<std::vector<std::byte>> CallBlocks::state() const {
    std::vector<std::vector<std::byte>> all;
    for (const auto& b : blocks_) all.push_back(b->snapshot());
    return all;
}

TextBuffer::TextBuffer(std::size_t capacity, std::u16string_view initial)
    : block_(std::max<std::size_t>(capacity, 1) * 2), capacity_(capacity) {
    set(initial);
}

// The size comes from the block, not from capacity_, so a buffer of capacity 0 still holds a NUL
// when its text is empty.
void TextBuffer::set(std::u16string_view initial) {
    const std::size_t units = block_.size() / 2;
    std::fill(this->units(), this->units() + units, kMarker);
    std::copy_n(initial.begin(), std::min(initial.size(), units), this->units());
    if (initial.size() < units) this->units()[initial.size()] = u'\0';
}

std::u16string TextBuffer::text() const {
    const char16_t* begin = units();
    // Without a NUL the search stops at the block's end, just short of the guard page.
    const char16_t* end = std::find(begin, begin + block_.size() / 2, u'\0');
    return {begin, end};
}

HostArray::HostArray(std::size_t stride, std::uint32_t count)
    : stride_(stride), block_(std::make_unique<GuardedBlock>(8 + stride * count)) {
    block_->fill(std::byte{0});
    first_ = block_->data() + 8;
    setVariable(first_);
    setCount(count);
    setReferenceCount(1);
}

// The block stays owned here whatever the variable points to, so memory the plug-in puts in its
// place is not released by this object.
void HostArray::setVariable(void* first) { write<void*>(variable_->data(), 0, first); }

std::uint32_t HostArray::count() const { return first_ == nullptr ? 0 : read<std::uint32_t>(first_ - 4, 0); }
void HostArray::setCount(std::uint32_t count) const { write<std::uint32_t>(first_ - 4, 0, count); }
std::int32_t HostArray::referenceCount() const { return loadReferenceWord(first_); }
void HostArray::setReferenceCount(std::int32_t value) const { write<std::int32_t>(first_ - 8, 0, value); }

std::vector<std::byte> HostArray::snapshot() const {
    return block_ == nullptr ? std::vector<std::byte>() : block_->snapshot();
}

LibraryTable::LibraryTable(const std::vector<Entry>& entries) : array_(56, static_cast<std::uint32_t>(entries.size())) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::byte* entry = array_.entry(i);
        // The host's own bytes hold something other than zero, so that reading them shows.
        std::memset(entry, 0x5A, 56);
        const std::u16string& name = entries[i].name;
        // A 17-unit name fills bytes 0 to 33 with no NUL; the handle follows at 36, past two
        // filler bytes.
        for (std::size_t u = 0; u < 17; ++u) write<char16_t>(entry, u * 2, u < name.size() ? name[u] : u'\0');
        write<std::uint32_t>(entry, 36, entries[i].handle);
    }
}

bool leftByAStoppedCall(const std::vector<std::byte>& after, const std::vector<std::byte>& untouched,
                        const std::vector<std::byte>& written, bool text) {
    if (!text) {
        for (std::size_t i = 0; i < after.size(); ++i) {
            // Each byte is judged alone, so old and new bytes may be mixed in any order, even
            // within one number.
            if (after[i] != untouched[i] && after[i] != written[i]) return false;
        }
        return true;
    }
    const auto unit = [](const std::vector<std::byte>& bytes, std::size_t i) {
        return read<char16_t>(bytes.data(), i * 2);
    };
    const std::size_t units = after.size() / 2;
    std::size_t k = 0;
    while (k < units && unit(after, k) == unit(written, k)) ++k;
    if (k == units) return true;
    if (unit(after, k) != u'\0' && unit(after, k) != unit(untouched, k)) return false;
    for (std::size_t i = k + 1; i < units; ++i) {
        // Past the point where the text stops, even a unit equal to the whole text's counts as
        // touched, unless it matches the untouched state too.
        if (unit(after, i) != unit(untouched, i)) return false;
    }
    return true;
}

}  // namespace hostsim
