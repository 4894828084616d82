/*
 * Draws the panels afresh from the live engine and store on each call to draw(), while record()
 * fills two bounded lists of text that the trace and sound tabs print. A click in the tree sets
 * selected_, which the object panel reads later in the same draw. Pause, step and play speed are
 * only stored here; they take effect through whoever reads paused(), takeStep() and timeScale().
 */
#include "platform/window/DebugPanels.h"

#include "platform/app/App.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/window/SceneDescription.h"

#include <imgui.h>

#include <cstdio>

namespace velmora {

namespace {
const ImVec4 kInactive{0.55f, 0.55f, 0.55f, 1};

void vectorRow(const char* label, Vec3 v) { ImGui::Text("%-9s %9.2f %9.2f %9.2f", label, v.x, v.y, v.z); }

// One line per field, in the dump's own words.
void fieldRows(const Json& fields) {
  // The type and the enabled flag are left out because drawSelected() already puts them in the
  // component's header.
  for (const auto& [key, value] : fields.items()) {
    if (key == "type" || key == "enabled") continue;
    const std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    ImGui::BulletText("%s: %s", key.c_str(), text.c_str());
  }
}
}  // namespace

// Reading the request also clears it, so several clicks before the next call still give one step.
bool DebugPanels::takeStep() {
  const bool step = stepAsked_;
  stepAsked_ = false;
  return step;
}

void DebugPanels::record(const Json& event) {
  // The replace handler puts a substitute character for invalid UTF-8; with the default handler
  // dump() would throw on such a text.
  const std::string line = event.dump(-1, ' ', false, Json::error_handler_t::replace);
  events_.push_back(line);
  // One event comes in at a time, so dropping a single old line is enough to hold the limit: the
  // 201st pushes out the first.
  if (events_.size() > kEventsKept) events_.pop_front();
  if (event.value("ev", "") == "sound") {
    char text[160];
    // Missing fields fall back to zero or an empty text, and snprintf cuts a line that is too long
    // for the buffer.
    std::snprintf(text, sizeof text, "%8.2f  %-16s %-8s on %s", event.value("t", 0.0), event.value("clip", "").c_str(),
                  event.value("mode", "").c_str(), event.value("source", "").c_str());
    sounds_.emplace_back(text);
    if (sounds_.size() > kSoundsKept) sounds_.pop_front();
  }
}

// The positions and sizes apply only the first time a window is seen, so a layout the user has
// moved is kept. End() must follow Begin() even when that returns false for a collapsed window,
// whereas the tab calls are closed only when their Begin returned true.
void DebugPanels::draw() {
  ImGui::SetNextWindowPos({10, 10}, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize({420, 560}, ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Scene")) {
    drawControls();
    ImGui::Separator();
    drawTree();
  }
  ImGui::End();

  ImGui::SetNextWindowPos({440, 10}, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize({420, 420}, ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Object")) drawSelected();
  ImGui::End();

  ImGui::SetNextWindowPos({10, 580}, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize({850, 260}, ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Store and trace")) {
    if (ImGui::BeginTabBar("tabs")) {
      if (ImGui::BeginTabItem("Store")) {
        drawStore();
        ImGui::EndTabItem();
      }
      if (ImGui::BeginTabItem("Trace")) {
        drawEvents();
        ImGui::EndTabItem();
      }
      if (ImGui::BeginTabItem("Sounds")) {
        for (const std::string& s : sounds_) ImGui::TextUnformatted(s.c_str());
        ImGui::EndTabItem();
      }
      ImGui::EndTabBar();
    }
  }
  ImGui::End();
}

void DebugPanels::drawControls() {
  Engine& e = app_.engine();
  const Time& time = e.time();
  ImGui::Text("scene %s   frame %llu", e.scenes().activeSceneName().c_str(),
              static_cast<unsigned long long>(time.frameCount()));
  // The scale printed here is the engine's own; the slider below changes timeScale_, a separate
  // value.
  ImGui::Text("game clock %.2f s   real %.2f s   game time scale %.2f", time.time(), time.realtimeSinceStartup(),
              time.timeScale());
  ImGui::Checkbox("Pause", &paused_);
  ImGui::SameLine();
  ImGui::BeginDisabled(!paused_);
  if (ImGui::Button("Step one frame")) stepAsked_ = true;
  ImGui::EndDisabled();
  // The logarithmic scale gives slow speeds enough room: on a linear one, everything below 1x
  // would take up only about a quarter of the slider.
  ImGui::SliderFloat("Play speed", &timeScale_, 0.05f, 4.0f, "%.2fx", ImGuiSliderFlags_Logarithmic);
  ImGui::SameLine();
  if (ImGui::SmallButton("1x")) timeScale_ = 1;
}

void DebugPanels::drawTree() {
  ImGui::Checkbox("Active only", &activeOnly_);
  ImGui::SameLine();
  char buffer[64];
  // ImGui edits a plain char buffer, so the filter is copied in on each draw and back only after
  // an edit; it holds at most 63 bytes.
  std::snprintf(buffer, sizeof buffer, "%s", filter_.c_str());
  if (ImGui::InputText("Find", buffer, sizeof buffer)) filter_ = buffer;
  ImGui::BeginChild("tree");
  for (const auto& o : app_.engine().objects()) {
    // Only roots start here, since drawNode() reaches the children; objects already marked for
    // destruction are passed over.
    if (o->transform().parent() || o->markedForDestroy()) continue;
    drawNode(o->transform());
  }
  ImGui::EndChild();
}

void DebugPanels::drawNode(Transform& t) {
  SceneObject& o = t.sceneObject();
  // Returning here drops the whole subtree, as nothing below an inactive object is active in the
  // hierarchy.
  if (activeOnly_ && !o.activeInHierarchy()) return;
  // With a filter, the tree shows the matching objects themselves, wherever they sit.
  const bool matches = filter_.empty() || o.name().find(filter_) != std::string::npos;
  // Each row uses the same label "node", so the instance id is what keeps their open and clicked
  // states apart.
  ImGui::PushID(o.instanceId());
  if (matches) {
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    // While a filter is set, a match is drawn as a leaf, without an arrow, because its children
    // are not nested under it.
    if (t.childCount() == 0 || !filter_.empty()) flags |= ImGuiTreeNodeFlags_Leaf;
    if (selected_.get() == &o) flags |= ImGuiTreeNodeFlags_Selected;
    if (!o.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, kInactive);
    // Grey and "(off)" tell different things: a child that is itself on but sits under a
    // switched-off parent is grey without the suffix.
    const bool open = ImGui::TreeNodeEx("node", flags, "%s%s", o.name().c_str(), o.activeSelf() ? "" : "  (off)");
    if (!o.activeInHierarchy()) ImGui::PopStyleColor();
    // This asks about the item drawn last, so it has to come before any child row is drawn.
    if (ImGui::IsItemClicked()) selected_ = &o;
    // A leaf counts as open too, so TreePop() is needed even when no child follows.
    if (open) {
      if (filter_.empty())
        for (Transform* child : t.children()) drawNode(*child);
      ImGui::TreePop();
    }
  }
  // An object that fails the filter gets no row, but the search goes on below it.
  if (!matches)
    for (Transform* child : t.children()) drawNode(*child);
  ImGui::PopID();
}

void DebugPanels::drawSelected() {
  SceneObject* o = selected_.get();
  if (!o) {
    ImGui::TextUnformatted("Choose an object in the scene tree.");
    return;
  }
  ImGui::Text("%s  (id %d)", o->name().c_str(), o->instanceId());
  ImGui::Text("tag %s   layer %d", o->tag().c_str(), o->layer());
  // The checkbox works on a copy, so setActive() runs only on a real toggle and not on every draw.
  bool active = o->activeSelf();
  if (ImGui::Checkbox("active", &active)) o->setActive(active);
  ImGui::SameLine();
  ImGui::Text("in hierarchy: %s", o->activeInHierarchy() ? "yes" : "no");
  const Transform& t = o->transform();
  if (ImGui::CollapsingHeader("Transform", ImGuiTreeNodeFlags_DefaultOpen)) {
    vectorRow("position", t.position());
    vectorRow("rotation", t.eulerAngles());
    vectorRow("scale", t.lossyScale());
    vectorRow("local pos", t.localPosition());
  }
  for (const auto& c : o->components()) {
    if (c->destroyed()) continue;
    const Json fields = describeComponent(*c);
    // Two components of the same type have the same title; the pointer as id lets each header fold
    // on its own.
    ImGui::PushID(c.get());
    const std::string title = fields.value("type", "?") + (c->enabled() ? "" : "  (disabled)");
    if (ImGui::CollapsingHeader(title.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) fieldRows(fields);
    ImGui::PopID();
  }
}

// EndTable() may only be called when BeginTable() returned true, hence the early return.
void DebugPanels::drawStore() {
  if (!ImGui::BeginTable("store", 3, ImGuiTableFlags_RowBg | ImGuiTableFlags_ScrollY | ImGuiTableFlags_Resizable))
    return;
  ImGui::TableSetupColumn("key");
  ImGui::TableSetupColumn("type");
  ImGui::TableSetupColumn("value");
  ImGui::TableHeadersRow();
  for (const PrefEntry& entry : app_.prefs().entries()) {
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::TextUnformatted(entry.key.c_str());
    ImGui::TableNextColumn();
    const std::string type(entry.typeName());
    ImGui::TextUnformatted(type.c_str());
    ImGui::TableNextColumn();
    const std::string value = entry.valueText();
    ImGui::TextUnformatted(value.c_str());
  }
  ImGui::EndTable();
}

void DebugPanels::drawEvents() {
  ImGui::BeginChild("events");
  for (const std::string& line : events_) ImGui::TextUnformatted(line.c_str());
  // Follows new lines only while the view is already at the bottom, so scrolling up to read is not
  // disturbed.
  if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.0f);
  ImGui::EndChild();
}

}  // namespace velmora
