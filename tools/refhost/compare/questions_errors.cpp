// The errors a host provokes with the bad inputs its contract names (the code raised, and
// whether the host's memory was written), and the reports the host window is sent: an
// attach that meets a zero handle, an expansion on the host's null vector, and, in a library
// attached without the value-text library, a check and an expansion that find no function.
#include <climits>

#include "hostsim/faults.h"
#include "hostsim/field_access.h"
#include "hostsim/host_memory.h"
#include "hostsim/host_records.h"
#include "hostsim/text_conversion.h"
#include "refhost/compare/questions.h"

namespace refhost::compare::groups {
namespace {

using hostsim::Slot;
namespace rec = hostsim::record;
namespace el = hostsim::element;

// What `call` raised, whether the blocks `take` gives were left as they were, and the reports.
template <class Take>
Facts provoked(Session& session, Take take, const std::function<void()>& call) {
    const auto before = take();
    const auto raised = hostsim::catchRaised(call);
    const bool unchanged = take() == before;
    return FactList()
        .add("raised", raisedFact(raised))
        .add("host memory", unchanged ? "unchanged" : "written")
        .add("reports", reportsFact(session.takeReports()))
        .take();
}

Facts text(Session& session, std::size_t capacity, const std::function<void(Slot, Slot)>& call) {
    const hostsim::TextBuffer buffer(8);
    return provoked(
        session, [&] { return buffer.snapshot(); }, [&] { call(buffer.address(), capacity); });
}

Facts listing(Session& session, std::int32_t line, std::int32_t capacity) {
    const hostsim::TextBuffer buffer(8);
    const hostsim::GuardedBlock numbers(21);
    numbers.fill(std::byte{0xEE});
    const auto at = [&numbers](std::size_t offset) { return numbers.address() + offset; };
    return provoked(
        session, [&] { return std::make_pair(buffer.snapshot(), numbers.snapshot()); },
        [&] {
            session.plugin().api().PrintCompo(0, buffer.address(), static_cast<Slot>(capacity), static_cast<Slot>(line),
                                              9, 0, at(0), at(10), at(20), 0);
        });
}

Facts placing(Session& session, bool change, std::uint32_t index, bool null) {
    hostsim::HostArray components(rec::kSize, 1);
    if (null) components.setVariable(nullptr);
    const hostsim::Exports& api = session.plugin().api();
    return provoked(
        session, [&] { return components.snapshot(); },
        [&] {
            if (change) {
                (void)api.ChangeCompo(0, index, 0, components.reference(), 0, 0, 9);
            } else {
                (void)api.MakeCompo(0, index, components.reference(), 0, 0, 0, 9);
            }
        });
}

// InitParCompo of component `index` from `slot` of an element array of four, counter
// `counter`; with `given`, on the host's own vector, which is null.
Facts expansion(Session& session, std::uint16_t index, std::uint16_t slot, std::uint16_t counter, bool given) {
    const hostsim::HostArray components(rec::kSize, 1);
    rec::setParamTexts(components.entry(0), hostsim::utf16(valueList(session.defaults(0))));
    const hostsim::HostArray elements(el::kSize, 4);
    const hostsim::GuardedBlock slotWord(2);
    const hostsim::GuardedBlock counterWord(2);
    hostsim::write<std::uint16_t>(slotWord.data(), 0, slot);
    hostsim::write<std::uint16_t>(counterWord.data(), 0, counter);
    return provoked(
        session, [&] { return std::make_tuple(elements.snapshot(), slotWord.snapshot(), counterWord.snapshot()); },
        [&] {
            (void)session.plugin().api().InitParCompo(0, index, slotWord.address(), components.reference(),
                                                      elements.reference(), 0, counterWord.address(), 0, 9, 0,
                                                      given ? 1 : 0);
        });
}

Facts attachWithZeroHandle(Session& session) {
    const hostsim::LibraryTable zero({{u"x.dll", 0}});
    session.plugin().api().PElectro(0, session.windowHandle(), 9, zero.reference(), 0);
    return FactList().add("reports", reportsFact(session.takeReports())).take();
}

Question asked(const char* call, std::string question, std::function<Facts()> ask) {
    return {{.call = call, .question = std::move(question)}, std::move(ask)};
}

}  // namespace

std::vector<Question> errors(Session& session) {
    Session* s = &session;
    const hostsim::Exports& api = session.plugin().api();
    std::vector<Question> out;
    for (const std::int32_t c : {0, -1, INT_MIN}) {
        out.push_back(asked("GetCompo", "capacity " + std::to_string(c), [s, &api, c] {
            return text(*s, static_cast<Slot>(c), [&api](Slot b, Slot n) { api.GetCompo(b, n, 9, 0); });
        }));
    }
    for (std::uint32_t kind = 0; kind <= kindsOf(session); ++kind) {
        out.push_back(
            {{.call = "GetValCompo", .kind = static_cast<int>(kind), .question = "capacity 0"}, [s, &api, kind] {
                 return text(*s, 0, [&api, kind](Slot b, Slot n) { api.GetValCompo(b, n, kind, 9); });
             }});
    }
    out.push_back(asked("PrintCompo", "line -1", [s] { return listing(*s, -1, 8); }));
    out.push_back(asked("PrintCompo", "line 0, capacity 0", [s] { return listing(*s, 0, 0); }));
    out.push_back(asked("MakeCompo", "index 1 of one record", [s] { return placing(*s, false, 1, false); }));
    out.push_back(asked("MakeCompo", "no array", [s] { return placing(*s, false, 0, true); }));
    out.push_back(asked("ChangeCompo", "index 1 of one record", [s] { return placing(*s, true, 1, false); }));
    out.push_back(asked("InitParCompo", "slot 4 of four entries", [s] { return expansion(*s, 0, 4, 7, false); }));
    out.push_back(asked("InitParCompo", "component 1 of one", [s] { return expansion(*s, 1, 0, 7, false); }));
    out.push_back(asked("InitParCompo", "counter 65535", [s] { return expansion(*s, 0, 0, 65535, false); }));
    out.push_back(asked("InitParCompo", "the host's null vector", [s] { return expansion(*s, 0, 0, 7, true); }));
    out.push_back(asked("ImagCompo", "entry 2147483647", [s, &api] {
        hostsim::GuardedBlock handle(sizeof(std::uintptr_t));
        handle.fill(std::byte{0xEE});
        return provoked(
            *s, [&] { return handle.snapshot(); }, [&] { api.ImagCompo(INT_MAX, handle.address(), 0); });
    }));
    out.push_back(asked("PElectro", "a library table entry of handle 0", [s] { return attachWithZeroHandle(*s); }));
    // A lock an error left taken keeps another thread's call out. The wait starts once the
    // thread is in the call, however long a loaded machine takes to start it.
    out.push_back(asked("SupImage", "on another thread, after every error above", [s] {
        return FactList().add("came back", s->lockFreeWithin(std::chrono::seconds(5))).take();
    }));
    return out;
}

std::vector<Question> reports(Session& session) {
    Session* s = &session;
    const hostsim::Exports& api = session.plugin().api();
    std::vector<Question> out;
    out.push_back(asked("CtlValCompo", "no value-text library, the defaults of kind 0", [s, &api] {
        const hostsim::TextBuffer buffer(5000, hostsim::utf16(valueList(s->defaults(0))));
        return provoked(
            *s, [&] { return buffer.snapshot(); }, [&] { api.CtlValCompo(buffer.address(), 5000, 0, 9, 0, 0, 0); });
    }));
    out.push_back(
        asked("InitParCompo", "no value-text library, kind 0", [s] { return expansion(*s, 0, 0, 7, false); }));
    return out;
}

}  // namespace refhost::compare::groups
