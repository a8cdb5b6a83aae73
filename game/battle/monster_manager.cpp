#include "game/battle/monster_manager.hpp"

#include <algorithm>
#include <cctype>

#include "engine/core/message_queue.hpp"
#include "game/battle/difficulty.hpp"
#include "game/combat/monster.hpp"
#include "game/combat/status.hpp"
#include "game/core/log.hpp"
#include "game/core/pool.hpp"
#include "game/battle/difficulty_formulas.hpp"
#include "game/services.hpp"

namespace game {

double MonsterManager::min_special(std::string_view key) {
    const auto* s = special(key);
    return s ? s->min : 1.0;
}

bool MonsterManager::need_round(std::string_view key) {
    const auto* s = special(key);
    return s ? s->need_round : true;
}

std::string MonsterManager::buff_name(std::string_view key) {
    if (const auto* s = special(key); s && !s->show_name.empty()) return std::string(s->show_name);
    std::string out;
    bool word_start = true;
    for (char c : key) {
        if (c == '_' || c == ' ') {
            if (!out.empty() && out.back() != ' ') out += ' ';
            word_start = true;
            continue;
        }
        const auto u = static_cast<unsigned char>(c);
        out += static_cast<char>(word_start ? std::toupper(u) : std::tolower(u));
        word_start = false;
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

double MonsterManager::wave_hp_scale() {
    const Difficulty& d = svc().difficulty;
    return difficulty_formula::wave_hp_scale(d.wave(), d.difficulty(), d.hp_scale(), d.monster_hp_factor,
                                             d.count_hp_factor);
}

bool MonsterManager::config_flag(std::string_view monster_key, std::string_view column) const {
    auto row = monster_configs.find(std::string(monster_key));
    if (row == monster_configs.end() || !row->is_object()) return false;
    auto cell = row->find(std::string(column));
    return cell != row->end() && cell->is_boolean() && cell->get<bool>();
}

std::vector<std::unique_ptr<Monster>> MonsterManager::split(double count, Monster& monster, int id) {
    std::vector<std::unique_ptr<Monster>> out;
    const int n = static_cast<int>(count);
    Status* ps = monster.status.get();
    if (n < 2 || !ps) return out;
    Pool& pool = svc().pool;
    if (!pool.is_registered(monster.character_key)) {
        log::warning("Monster " + monster.character_key + ": no pool for its split copies");
        return out;
    }
    const double ratio = std::max(ps->hp_ratio(), 0.1);
    for (int i = 0; i < n; ++i) {
        auto c = pool.create_as<Monster>(monster.character_key);
        if (!c) continue;
        c->can_recycle = true;
        c->type = monster.type;
        c->character_key = monster.character_key;
        c->monster_name = monster.monster_name;
        c->elite = monster.elite;
        c->rare = monster.rare;
        c->s_names = monster.s_names;
        c->ranged = monster.ranged;
        c->moveable = monster.moveable;
        c->seek_radius = monster.seek_radius;
        c->default_tint = monster.default_tint;
        c->speed = monster.speed;
        c->y_speed = monster.y_speed;
        c->set_attack_interval(monster.attack_interval());
        c->skill_elements = monster.skill_elements;
        c->floating = monster.floating;
        c->skill_tint = monster.skill_tint;
        c->knock_back_resistance = monster.knock_back_resistance;
        c->speed_nerf_resistance = monster.speed_nerf_resistance;
        c->control_resistance = monster.control_resistance;
        c->percent_damage_resistance = monster.percent_damage_resistance;
        c->taunt_resistance = monster.taunt_resistance;
        c->focus_on_castle = monster.focus_on_castle;
        c->use_bullet = monster.use_bullet;
        c->immune = monster.immune;
        c->seek_range = monster.seek_range;
        c->buffs.clear();
        for (const auto& [key, level] : monster.buffs)
            if (const auto* row = special(key); row && row->keep) c->buffs.emplace_back(key, level);
        c->has_reward = false;
        c->from_id = id;
        c->splitted = true;
        auto s = std::make_unique<Status>(ps->base_damage() * 0.8, ps->max_hp_r() * 0.8);
        s->set_type(ps->type());
        s->parent_type = ps->parent_type;
        s->character_key = ps->character_key;
        s->element_resistance = ps->element_resistance;
        s->instant_death_resistance = ps->instant_death_resistance;
        s->heal_from_attack = ps->heal_from_attack;
        s->floating = ps->floating;
        s->experience = ps->experience;
        s->set_hp(s->max_hp_r() * ratio);
        c->set_status(std::move(s));
        families_[id].push_back(c.get());
        out.push_back(std::move(c));
    }
    left_ += static_cast<int>(out.size());
    return out;
}

void MonsterManager::remove(Monster& monster) {
    if (monster.from_id != 0) {
        if (auto f = families_.find(monster.from_id); f != families_.end()) {
            auto& members = f->second;
            const auto it = std::find(members.begin(), members.end(), &monster);
            if (it != members.end()) {
                members.erase(it);
                if (members.empty()) {
                    families_.erase(f);
                    monster.on_dying();
                }
            }
        }
    }
    left_ = std::max(left_ - 1, 0);
    if (left_ == 0 && wave_summoned) {
        wave_summoned = false;
        engine::call_deferred([this] { wave_finished.emit(); });
    }
}

int MonsterManager::family_size(int id) const {
    auto f = families_.find(id);
    return f == families_.end() ? 0 : static_cast<int>(f->second.size());
}

void MonsterManager::monster_die(Monster& monster) {
    const Status* s = monster.status.get();
    die.emit(monster.last_hitter(), s ? s->experience : 0.0);
}

void MonsterManager::check_is_boss_killed(Monster& monster) {
    if (monster.is_boss()) boss_killed.emit(&monster);
}

MonsterManager::MonsterManager() = default;
MonsterManager::~MonsterManager() = default;

void MonsterManager::start_wave() {
    wave_summoned = false;
    left_ = 0;
}

Monster* MonsterManager::next() { return nullptr; }

Monster* MonsterManager::hold(std::unique_ptr<Monster> monster) {
    if (!monster) return nullptr;
    held_.push_back(std::move(monster));
    return held_.back().get();
}

std::unique_ptr<Monster> MonsterManager::take(Monster* monster) {
    auto it = std::find_if(held_.begin(), held_.end(), [monster](const auto& m) { return m.get() == monster; });
    if (it == held_.end()) return nullptr;
    std::unique_ptr<Monster> out = std::move(*it);
    held_.erase(it);
    return out;
}

void MonsterManager::stop_game() {
    wave_summoned = false;
    held_.clear();
}

}  // namespace game
