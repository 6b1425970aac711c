-- The app's tables, access rules and ql_ procedures, applied by a maintainer to the hosted
-- Supabase project (SQL editor or `psql -f`). Requests reach them through the REST interface as the
-- role `authenticated`, and auth.uid() is the caller's backend user id from the request's JWT.
-- Every rule lives here: the client is never trusted to name someone else's row.

begin;

-- What a learner may write is bounded here, whatever the app sends: names of at most 40
-- characters, counters that are never negative nor absurd, and JSON columns of a bounded size.
-- A day map holds day texts with XP amounts of at most 100 million each.
create function ql_day_map_ok(p_days jsonb) returns boolean
language sql immutable set search_path = public, pg_temp
as $$
  select jsonb_typeof(p_days) = 'object'
     and octet_length(p_days::text) <= 131072
     and not exists (
       select 1 from jsonb_each(p_days) d
       where d.key !~ '^[0-9]{4}-[0-9]{2}-[0-9]{2}$'
          or jsonb_typeof(d.value) <> 'number'
          or (d.value)::numeric < 0 or (d.value)::numeric > 100000000)
$$;

-- Learner rows: one per learner, one per learner and week, one per learner, game and week.
create table profiles (
  student_id uuid primary key,
  name text not null default '' check (char_length(name) <= 40),
  year text not null default '' check (char_length(year) <= 16),
  stream text not null default '' check (char_length(stream) <= 40),
  xp integer not null default 0 check (xp between 0 and 100000000),
  streak integer not null default 0 check (streak between 0 and 36500),
  xp_by_day jsonb not null default '{}'::jsonb check (ql_day_map_ok(xp_by_day)),
  updated_at timestamp not null default (now() at time zone 'utc')
);

create table leaderboard (
  student_id uuid not null,
  week_id text not null check (char_length(week_id) <= 16),
  stream text not null default '' check (char_length(stream) <= 40),
  year text not null default '' check (char_length(year) <= 16),
  name text not null default '' check (char_length(name) <= 40),
  xp integer not null default 0 check (xp between 0 and 100000000),
  updated_at timestamp not null default (now() at time zone 'utc'),
  primary key (student_id, week_id)
);

create table game_scores (
  student_id uuid not null,
  game_id text not null check (char_length(game_id) between 1 and 64),
  week_id text not null check (char_length(week_id) <= 16),
  name text not null default '' check (char_length(name) <= 40),
  year text not null default '' check (char_length(year) <= 16),
  stream text not null default '' check (char_length(stream) <= 40),
  best integer not null default 0 check (best between 0 and 100000000),
  updated_at timestamp not null default (now() at time zone 'utc'),
  primary key (student_id, game_id, week_id)
);

create index leaderboard_week on leaderboard (week_id, xp desc);
create index game_scores_game_week on game_scores (game_id, week_id, best desc);
create index profiles_xp on profiles (xp desc);

-- Duels: the host inserts the row, the join procedure adds the guest, each player writes its side.
create table duels (
  code text primary key check (char_length(code) = 6),
  seed bigint not null check (seed between 0 and 4294967295),
  year text not null default '' check (char_length(year) <= 16),
  topic text not null default '' check (char_length(topic) <= 64),
  host_id uuid not null,
  host_name text not null default '' check (char_length(host_name) <= 40),
  status text not null default 'open' check (status in ('open', 'active', 'done')),
  created_at timestamp not null default (now() at time zone 'utc'),
  guest_id uuid,
  guest_name text check (char_length(guest_name) <= 40),
  host_score integer not null default 0 check (host_score between 0 and 1000),
  guest_score integer not null default 0 check (guest_score between 0 and 1000),
  host_idx integer not null default 0 check (host_idx between 0 and 1000),
  guest_idx integer not null default 0 check (guest_idx between 0 and 1000)
);

-- Classes: a teacher creates one; pupils join through ql_join_class.
create table classes (
  code text primary key check (char_length(code) = 6),
  name text not null check (char_length(name) <= 40),
  teacher_id uuid not null,
  teacher_name text not null default '' check (char_length(teacher_name) <= 40),
  created_at timestamp not null default (now() at time zone 'utc')
);

create table class_members (
  class_code text not null references classes (code) on delete cascade,
  student_id uuid not null,
  name text not null default '' check (char_length(name) <= 40),
  stream text not null default '' check (char_length(stream) <= 40),
  year text not null default '' check (char_length(year) <= 16),
  xp integer not null default 0 check (xp between 0 and 100000000),
  total_xp integer not null default 0 check (total_xp between 0 and 100000000),
  streak integer not null default 0 check (streak between 0 and 36500),
  updated_at timestamp not null default (now() at time zone 'utc'),
  primary key (class_code, student_id)
);

create index class_members_student on class_members (student_id);

create table assignments (
  id text primary key,
  class_code text not null references classes (code) on delete cascade,
  title text not null default '' check (char_length(title) <= 80),
  source_file text not null default '' check (char_length(source_file) <= 200),
  card_ids jsonb not null default '[]'::jsonb
    check (jsonb_typeof(card_ids) = 'array' and jsonb_array_length(card_ids) <= 1000
           and octet_length(card_ids::text) <= 65536),
  card_count integer not null default 0 check (card_count between 0 and 1000),
  teacher_id uuid not null,
  created_at timestamp not null default (now() at time zone 'utc')
);

create index assignments_class on assignments (class_code, created_at desc);

create table assignment_results (
  assignment_id text not null references assignments (id) on delete cascade,
  student_id uuid not null,
  name text not null default '' check (char_length(name) <= 40),
  score integer not null default 0 check (score >= 0),
  total integer not null default 0 check (total between 0 and 1000),
  done_at timestamp not null default (now() at time zone 'utc'),
  primary key (assignment_id, student_id),
  check (score <= total)
);

-- Shared full solutions: written by maintainers only, read by every signed-in learner.
create table solutions (
  exercise_id text primary key,
  solution text not null,
  qhash text not null default '',
  updated_at timestamp not null default (now() at time zone 'utc')
);

-- Membership tests for the policies. They run as the owner so that a policy on class_members
-- can ask about class_members without recursing into itself.
create function ql_is_class_member(p_code text) returns boolean
language sql stable security definer set search_path = public, pg_temp
as $$
  select exists (select 1 from class_members m where m.class_code = p_code and m.student_id = auth.uid())
$$;

create function ql_is_class_teacher(p_code text) returns boolean
language sql stable security definer set search_path = public, pg_temp
as $$
  select exists (select 1 from classes c where c.code = p_code and c.teacher_id = auth.uid())
$$;

-- An assignment's class, for the policies on results; it answers only the class's own members
-- and teacher, so an assignment id never leads an outsider to a class code.
create function ql_assignment_class(p_assignment text) returns text
language sql stable security definer set search_path = public, pg_temp
as $$
  select a.class_code from assignments a
  where a.id = p_assignment and (ql_is_class_member(a.class_code) or ql_is_class_teacher(a.class_code))
$$;

-- Privileges: nothing for anonymous callers; signed-in callers get only the columns they write.
-- (The platform grants every request role all on the owner's new tables; that is revoked first.)
revoke all on profiles, leaderboard, game_scores, duels, classes, class_members, assignments,
  assignment_results, solutions from public, anon, authenticated;

grant select, insert, update on profiles, leaderboard, game_scores to authenticated;
grant select on duels to authenticated;
grant insert (code, seed, year, topic, host_id, host_name, status, created_at) on duels to authenticated;
grant update (host_score, host_idx, guest_score, guest_idx, status) on duels to authenticated;
grant select, insert on classes to authenticated;
grant select on class_members to authenticated;
grant update (name, stream, year, xp, total_xp, streak, updated_at) on class_members to authenticated;
grant select, insert on assignments to authenticated;
grant select, insert, update on assignment_results to authenticated;
grant select on solutions to authenticated;

alter table profiles enable row level security;
alter table leaderboard enable row level security;
alter table game_scores enable row level security;
alter table duels enable row level security;
alter table classes enable row level security;
alter table class_members enable row level security;
alter table assignments enable row level security;
alter table assignment_results enable row level security;
alter table solutions enable row level security;

-- A learner reads and writes only its own rows; rankings come through the procedures below.
create policy profiles_own_read on profiles for select to authenticated using (student_id = (select auth.uid()));
create policy profiles_own_insert on profiles for insert to authenticated with check (student_id = (select auth.uid()));
create policy profiles_own_update on profiles for update to authenticated
  using (student_id = (select auth.uid())) with check (student_id = (select auth.uid()));

create policy leaderboard_own_read on leaderboard for select to authenticated using (student_id = (select auth.uid()));
create policy leaderboard_own_insert on leaderboard for insert to authenticated with check (student_id = (select auth.uid()));
create policy leaderboard_own_update on leaderboard for update to authenticated
  using (student_id = (select auth.uid())) with check (student_id = (select auth.uid()));

create policy game_scores_own_read on game_scores for select to authenticated using (student_id = (select auth.uid()));
create policy game_scores_own_insert on game_scores for insert to authenticated with check (student_id = (select auth.uid()));
create policy game_scores_own_update on game_scores for update to authenticated
  using (student_id = (select auth.uid())) with check (student_id = (select auth.uid()));

-- The app reads the week's best and then writes the larger, so two overlapping submissions can
-- both read the old best and the lower one land last; the stored best never goes down.
create function ql_keep_best() returns trigger
language plpgsql set search_path = public, pg_temp
as $$
begin
  new.best := greatest(old.best, new.best);
  return new;
end
$$;

create trigger game_scores_keep_best before update on game_scores
  for each row execute function ql_keep_best();

-- A duel is seen and played by its two players; the host creates it open and without a guest.
create policy duels_players_read on duels for select to authenticated
  using ((select auth.uid()) = host_id or (select auth.uid()) = guest_id);
create policy duels_host_create on duels for insert to authenticated
  with check (host_id = (select auth.uid()) and status = 'open');
create policy duels_players_update on duels for update to authenticated
  using ((select auth.uid()) = host_id or (select auth.uid()) = guest_id)
  with check ((select auth.uid()) = host_id or (select auth.uid()) = guest_id);

-- Which side a player may write is a matter of the old row, which policies cannot compare with;
-- so a trigger keeps each side to its own player, the status moving forward only, and a finished
-- duel as it ended.
create function ql_guard_duel_sides() returns trigger
language plpgsql set search_path = public, pg_temp
as $$
begin
  -- The join procedure runs as the owner and is the one writer of the guest and of "active".
  if current_user not in ('authenticated', 'anon') then
    return new;
  end if;
  if old.status = 'done' then
    raise exception 'a finished duel is final' using errcode = '42501';
  end if;
  if (new.host_score is distinct from old.host_score or new.host_idx is distinct from old.host_idx)
     and auth.uid() is distinct from old.host_id then
    raise exception 'only the host writes the host side' using errcode = '42501';
  end if;
  if (new.guest_score is distinct from old.guest_score or new.guest_idx is distinct from old.guest_idx)
     and auth.uid() is distinct from old.guest_id then
    raise exception 'only the guest writes the guest side' using errcode = '42501';
  end if;
  if new.status is distinct from old.status and not (old.status = 'active' and new.status = 'done') then
    raise exception 'a duel ends only once it is active' using errcode = '42501';
  end if;
  -- "done" is set by the second player to finish: both have answered, and the other side's index
  -- has reached the setter's own, so one player cannot end the duel under the other.
  if new.status is distinct from old.status then
    if coalesce(new.host_idx, 0) <= 0 or coalesce(new.guest_idx, 0) <= 0
       or (auth.uid() = old.host_id and new.guest_idx < new.host_idx)
       or (auth.uid() = old.guest_id and new.host_idx < new.guest_idx) then
      raise exception 'a duel ends only when the other player has finished' using errcode = '42501';
    end if;
  end if;
  return new;
end
$$;

create trigger duels_guard_sides before update on duels
  for each row execute function ql_guard_duel_sides();

-- Class data is seen by the class's teacher and members only; the teacher alone writes assignments.
create policy classes_teacher_create on classes for insert to authenticated with check (teacher_id = (select auth.uid()));
create policy classes_people_read on classes for select to authenticated
  using (teacher_id = (select auth.uid()) or ql_is_class_member(code));

create policy class_members_people_read on class_members for select to authenticated
  using (ql_is_class_member(class_code) or ql_is_class_teacher(class_code));
create policy class_members_own_update on class_members for update to authenticated
  using (student_id = (select auth.uid())) with check (student_id = (select auth.uid()));

create policy assignments_people_read on assignments for select to authenticated
  using (ql_is_class_member(class_code) or ql_is_class_teacher(class_code));
create policy assignments_teacher_create on assignments for insert to authenticated
  with check (teacher_id = (select auth.uid()) and ql_is_class_teacher(class_code));

-- A result is read by the class's teacher and by the pupil whose row it is, never by classmates.
create policy assignment_results_people_read on assignment_results for select to authenticated
  using (student_id = (select auth.uid()) or ql_is_class_teacher(ql_assignment_class(assignment_id)));
create policy assignment_results_member_insert on assignment_results for insert to authenticated
  with check (student_id = (select auth.uid()) and ql_is_class_member(ql_assignment_class(assignment_id)));
create policy assignment_results_member_update on assignment_results for update to authenticated
  using (student_id = (select auth.uid()))
  with check (student_id = (select auth.uid()) and ql_is_class_member(ql_assignment_class(assignment_id)));

create policy solutions_read on solutions for select to authenticated using (true);

-- The caller's id, for the procedures below; a caller who is not signed in is refused.
create function ql_signed_in_user() returns uuid
language plpgsql stable set search_path = public, pg_temp
as $$
begin
  if auth.uid() is null then
    raise exception 'sign-in required' using errcode = '42501';
  end if;
  return auth.uid();
end
$$;

-- Rankings. Empty year or stream means every year or stream; ties go by name, then id, so the
-- order is stable between calls.
create function ql_weekly_leaderboard(p_week text, p_stream text, p_year text)
returns table (student_id uuid, name text, xp integer)
language plpgsql stable security definer set search_path = public, pg_temp
as $$
begin
  perform ql_signed_in_user();
  return query
    select l.student_id, l.name, l.xp from leaderboard l
    where l.week_id = p_week
      and (coalesce(p_year, '') = '' or l.year = p_year)
      and (coalesce(p_stream, '') = '' or l.stream = p_stream)
    order by l.xp desc, l.name, l.student_id
    limit 100;
end
$$;

create function ql_global_leaderboard(p_year text, p_stream text)
returns table (student_id uuid, name text, xp integer)
language plpgsql stable security definer set search_path = public, pg_temp
as $$
begin
  perform ql_signed_in_user();
  return query
    select p.student_id, p.name, p.xp from profiles p
    where (coalesce(p_year, '') = '' or p.year = p_year)
      and (coalesce(p_stream, '') = '' or p.stream = p_stream)
    order by p.xp desc, p.name, p.student_id
    limit 100;
end
$$;

create function ql_game_leaderboard(p_game text, p_week text, p_year text)
returns table (student_id uuid, name text, best integer)
language plpgsql stable security definer set search_path = public, pg_temp
as $$
begin
  perform ql_signed_in_user();
  return query
    select g.student_id, g.name, g.best from game_scores g
    where g.game_id = p_game and g.week_id = p_week
      and (coalesce(p_year, '') = '' or g.year = p_year)
    order by g.best desc, g.name, g.student_id
    limit 100;
end
$$;

-- Classes by their members' XP of the last seven days (the members' `xp`), with the member
-- count and the best member's XP. The ranking is for everyone, but a class's code only for its
-- members and teacher: it is the key that joins the class. Sums are 64-bit.
create function ql_class_challenge()
returns table (class_code text, class_name text, members integer, best bigint, xp bigint)
language plpgsql stable security definer set search_path = public, pg_temp
as $$
declare
  caller uuid := ql_signed_in_user();
begin
  return query
    select case when c.teacher_id = caller or bool_or(m.student_id = caller) then c.code end,
           c.name, count(m.student_id)::integer, max(m.xp)::bigint, sum(m.xp)::bigint
    from classes c join class_members m on m.class_code = c.code
    group by c.code, c.name, c.teacher_id
    order by sum(m.xp) desc, c.name, c.code
    limit 50;
end
$$;

-- Joins the caller as the guest of an open duel of someone else.
create function ql_join_duel(p_code text, p_name text, p_year text)
returns json
language plpgsql volatile security definer set search_path = public, pg_temp
as $$
declare
  caller uuid := ql_signed_in_user();
  d duels%rowtype;
begin
  select * into d from duels where code = upper(btrim(p_code)) for update;
  if not found then
    raise exception 'no duel with this code' using errcode = 'PT404';
  end if;
  if d.host_id = caller then
    raise exception 'a player cannot join its own duel' using errcode = 'PT403';
  end if;
  if d.status <> 'open' then
    raise exception 'this duel is no longer open' using errcode = 'PT409';
  end if;
  update duels set guest_id = caller, guest_name = coalesce(p_name, ''), status = 'active'
    where code = d.code;
  return json_build_object('code', d.code, 'seed', d.seed, 'topic', d.topic,
                           'host_name', d.host_name, 'year', d.year);
end
$$;

-- Makes the caller a member of a class, from its cloud profile row (pushed just before).
create function ql_join_class(p_code text)
returns json
language plpgsql volatile security definer set search_path = public, pg_temp
as $$
declare
  caller uuid := ql_signed_in_user();
  c classes%rowtype;
  p profiles%rowtype;
begin
  select * into c from classes where code = upper(btrim(p_code));
  if not found then
    raise exception 'no class with this code' using errcode = 'PT404';
  end if;
  select * into p from profiles where student_id = caller;
  if not found then
    raise exception 'the profile must be synced before joining' using errcode = 'P0001';
  end if;
  insert into class_members (class_code, student_id, name, stream, year, total_xp, streak)
    values (c.code, caller, p.name, p.stream, p.year, p.xp, p.streak)
    on conflict (class_code, student_id) do nothing;
  return json_build_object('code', c.code, 'name', c.name);
end
$$;

-- The platform lets every request role execute what the owner makes; only what is granted below
-- stays callable. ql_signed_in_user serves the procedures only, which run as their owner, and the
-- triggers are no one's to call (ql_day_map_ok stays open: the profiles' checks call it as the caller).
revoke all on function ql_signed_in_user(), ql_is_class_member(text), ql_is_class_teacher(text),
  ql_assignment_class(text), ql_weekly_leaderboard(text, text, text), ql_global_leaderboard(text, text),
  ql_game_leaderboard(text, text, text), ql_class_challenge(), ql_join_duel(text, text, text),
  ql_join_class(text), ql_keep_best(), ql_guard_duel_sides()
  from public, anon, authenticated;
grant execute on function ql_is_class_member(text), ql_is_class_teacher(text), ql_assignment_class(text),
  ql_weekly_leaderboard(text, text, text), ql_global_leaderboard(text, text),
  ql_game_leaderboard(text, text, text), ql_class_challenge(), ql_join_duel(text, text, text),
  ql_join_class(text) to authenticated;

commit;
