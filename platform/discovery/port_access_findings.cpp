#include "platform/discovery/port_access_findings.h"

#include <vector>

namespace zembrit::platform {

namespace {

using Kind = RegistryNumber::Kind;

bool IsOn(const RegistryNumber& number) {
    return number.kind == Kind::Number && number.value == 1;
}

// "a", "a and b", "a, b and c".
std::string Listed(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) {
            text += i + 1 == items.size() ? " and " : ", ";
        }
        text += items[i];
    }
    return text;
}

std::string Unreadable(const std::string& what, const RegistryNumber& number) {
    return what + " unreadable (" + number.error + ")";
}

// "; the registry shows " and the items, or "" without any.
std::string Shows(const std::vector<std::string>& items) {
    return items.empty() ? std::string() : "; the registry shows " + Listed(items);
}

} // namespace

Findings InpOutDriverFindings(const WindowsPortAccess& access) {
    const std::string service =
        std::string("InpOut's service ") + InpOutServiceName(access.windows64);
    std::vector<std::string> items, brief;
    bool keptOut = false;

    const bool integrity = IsOn(access.memoryIntegrity);
    const bool blocklist = IsOn(access.driverBlocklist);
    const auto readable = [](const RegistryNumber& number) {
        return number.kind != Kind::Unreadable;
    };
    if (!integrity && !blocklist && readable(access.memoryIntegrity) &&
        readable(access.driverBlocklist)) {
        items.push_back("neither Memory Integrity nor the vulnerable-driver blocklist on");
    } else {
        if (integrity) {
            items.push_back("Memory Integrity on (it keeps drivers such as InpOut's from "
                            "loading; " +
                            std::string(kCoreIsolationPage) + " switches it)");
            brief.push_back("Memory Integrity on");
            keptOut = true;
        } else if (!readable(access.memoryIntegrity)) {
            items.push_back(Unreadable("Memory Integrity's setting", access.memoryIntegrity));
        } else {
            items.push_back("Memory Integrity not on");
        }
        if (blocklist) {
            items.push_back(
                "the vulnerable-driver blocklist on (it may list InpOut's driver; " +
                (integrity ? std::string("the same page") : std::string(kCoreIsolationPage)) +
                " switches it)");
            brief.push_back("driver blocklist on");
            keptOut = true;
        } else if (!readable(access.driverBlocklist)) {
            items.push_back(
                Unreadable("the vulnerable-driver blocklist's setting", access.driverBlocklist));
        } else {
            items.push_back("the vulnerable-driver blocklist not on");
        }
    }

    const RegistryNumber& start = access.inpOutServiceStart;
    switch (start.kind) {
    case Kind::Absent:
        items.push_back(service + " missing (its driver was never installed, or was removed, as "
                                  "anti-virus products may do)");
        brief.push_back(service + " missing");
        break;
    case Kind::Number:
        if (start.value == kServiceDisabled) {
            items.push_back(service + " disabled (Start = 4; `sc config " +
                            InpOutServiceName(access.windows64) +
                            " start= demand` as administrator enables it)");
            brief.push_back(service + " disabled");
            keptOut = true;
        } else {
            items.push_back(service + " installed");
        }
        break;
    case Kind::Unreadable:
        items.push_back(Unreadable(service, start));
        break;
    }

    Findings findings;
    findings.text = Shows(items);
    findings.brief = Listed(brief);
    findings.refusal = keptOut ? PortRefusal::InpOutDriverKeptOut : PortRefusal::InpOutDriverClosed;
    return findings;
}

Findings PortInstructionFindings(const WindowsPortAccess& access) {
    Findings findings;
    if (access.windows64) {
        findings.text =
            "; 64-bit Windows has no GIVEIO: no driver opens the port instructions to a "
            "program there";
        findings.brief = "none on 64-bit Windows (no GIVEIO)";
        findings.refusal = PortRefusal::NoIoPermissionDriver;
    } else if (IsOn(access.memoryIntegrity)) {
        findings.text =
            Shows({"Memory Integrity on (no I/O-permission driver such as GIVEIO works under it; " +
                   std::string(kCoreIsolationPage) + " switches it)"});
        findings.brief = "none under Memory Integrity";
        findings.refusal = PortRefusal::NoIoPermissionDriver;
    } else {
        findings.refusal = PortRefusal::WindowsDriver;
    }
    return findings;
}

} // namespace zembrit::platform
