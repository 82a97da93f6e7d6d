#include "toolkit/LayoutBuilder.h"

#include "common/Log.h"
#include "toolkit/Application.h"
#include "toolkit/Window.h"
#include "toolkit/XmlDoc.h"

namespace qv7 {
namespace SLayoutBuilder {
namespace {

const SAttrList* FindClass(const QString& name, const SBuildContext& ctx) {
    if (ctx.localClasses) {
        const auto it = ctx.localClasses->constFind(name.trimmed().toLower());
        if (it != ctx.localClasses->constEnd()) {
            return &it.value();
        }
    }
    SApplication* app = SApplication::Instance();
    return app ? app->UiDef().Class(name) : nullptr;
}

void AppendWithClass(SAttrList* out, const SAttrList& attrs, const SBuildContext& ctx,
                     const QString& tag) {
    for (const SAttr& a : attrs) {
        if (a.name != u"class") {
            out->push_back(a);
            continue;
        }
        const SAttrList* cls = FindClass(a.value, ctx);
        if (!cls) {
            VQ_LOG("style class %s of <%s> not defined (%s)", qPrintable(a.value), qPrintable(tag),
                   qPrintable(a.where));
            continue;
        }
        for (SAttr c : *cls) {
            c.fromClass = true;
            out->push_back(std::move(c));
        }
    }
}

// Elements of a control that are not controls themselves (their owner reads them).
// Real layouts nest a dozen deep; far deeper markup is broken or hostile.
constexpr int kMaxDepth = 64;

bool IsDataElement(std::string_view tag) {
    return tag == "page" || tag == "liststyle" || tag == "items" || tag == "item";
}

}  // namespace

SAttrList CollectAttributes(const QString& tag, const SBuildContext& ctx,
                            const pugi::xml_node& el) {
    SAttrList out;
    SApplication* app = SApplication::Instance();
    if (app) {
        // The defaults of the tag itself, else of the nearest base tag that has some.
        QString t = tag;
        for (int depth = 0; !t.isEmpty() && depth < 32; ++depth) {
            if (const SAttrList* defaults = app->UiDef().TagDefaults(t)) {
                AppendWithClass(&out, *defaults, ctx, tag);
                break;
            }
            t = app->Factory().BaseOf(t);
        }
    }
    SAttrList own;
    const QString where = ctx.doc ? ctx.doc->Locate(el) : QString();
    for (pugi::xml_attribute a = el.first_attribute(); a; a = a.next_attribute()) {
        own.push_back({Utf8(a.name()), Utf8(a.value()), where});
    }
    // The element's class comes before its own attributes, wherever it is written.
    SAttrList classFirst;
    for (const SAttr& a : own) {
        if (a.name == u"class") {
            classFirst.push_back(a);
        }
    }
    for (const SAttr& a : own) {
        if (a.name != u"class") {
            classFirst.push_back(a);
        }
    }
    AppendWithClass(&out, classFirst, ctx, tag);
    return out;
}

void ApplyAttributes(SWindow* w, const pugi::xml_node& el, const SBuildContext& ctx) {
    const QString tag = Utf8(el.name());
    const SAttrList attrs = CollectAttributes(tag, ctx, el);
    SApplication* app = SApplication::Instance();
    for (const SAttr& a : attrs) {
        if (!w->SetAttribute(a.name, a.value, true)) {
            const QString why = w->AttributeError();
            if (app && app->IsUserAttribute(a.name)) {
                w->SetUserAttribute(a.name, a.value);
                continue;
            }
            if (a.fromClass && why.isEmpty()) {
                continue;
            }
            VQ_LOG("attribute %s=\"%s\" of <%s> not understood%s%s (%s)", qPrintable(a.name),
                   qPrintable(a.value), qPrintable(tag), why.isEmpty() ? "" : ": ", qPrintable(why),
                   qPrintable(a.where));
        }
    }
    int id = 0;
    if (app && !w->GetName().isEmpty() && app->NamedIds().Find(w->GetName(), &id)) {
        w->SetID(id);
    }
}

SWindow* CreateControl(SWindow* parent, const SBuildContext& ctx, const pugi::xml_node& el,
                       int index) {
    const QString tag = Utf8(el.name());
    int depth = 0;
    for (SWindow* p = parent; p; p = p->GetParentWnd()) {
        ++depth;
    }
    if (depth >= kMaxDepth) {
        VQ_LOG("<%s> nested %d deep left out (%s)", qPrintable(tag), depth,
               qPrintable(ctx.doc ? ctx.doc->Locate(el) : QString()));
        return nullptr;
    }
    SApplication* app = SApplication::Instance();
    SWindow* w = app ? app->Factory().Create(tag) : nullptr;
    if (!w) {
        VQ_LOG("unknown control <%s> left out (%s)", qPrintable(tag),
               qPrintable(ctx.doc ? ctx.doc->Locate(el) : QString()));
        return nullptr;
    }
    w->SetObjectClass(tag);
    if (parent) {
        parent->InsertChild(w, index);
    }
    w->InitFromXml(ctx, el);
    return w;
}

void CreateChildren(SWindow* parent, const SBuildContext& ctx, const pugi::xml_node& el) {
    for (pugi::xml_node child = el.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        if (IsDataElement(child.name())) {
            VQ_LOG("<%s> is not expected inside <%s>; left out (%s)", child.name(), el.name(),
                   qPrintable(ctx.doc ? ctx.doc->Locate(child) : QString()));
            continue;
        }
        CreateControl(parent, ctx, child);
    }
}

}  // namespace SLayoutBuilder
}  // namespace qv7
