-- The game's database at schema version 44: 28 tables, declared types INTEGER and TEXT only,
-- no foreign keys, indexes or triggers. Tables refer to each other by value; a node's
-- chapter_id holds the sort of its chapter.

-- Story

CREATE TABLE "nodes" (
  "id" INTEGER NOT NULL UNIQUE PRIMARY KEY AUTOINCREMENT,
  "chapter_id" INTEGER DEFAULT 1,
  "type" TEXT,
  "payload" TEXT DEFAULT '-1',
  "status" TEXT DEFAULT '-1',
  "sort" INTEGER DEFAULT 0,
  "date_start" TEXT,
  "date_delay" INTEGER,
  "read" INTEGER,
  "chat_type_id" INTEGER,
  "modified" TEXT,
  "day" INTEGER DEFAULT 0,
  "clicks" INTEGER DEFAULT 0,
  "type_default" TEXT,
  "group_dynamic_id" INTEGER
);

CREATE TABLE "chapters" (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "sort" INTEGER DEFAULT 0,
  "chapter_id" INTEGER DEFAULT 0,
  "day" TEXT DEFAULT '0',
  "start" TEXT DEFAULT '0',
  "activationcode" TEXT,
  "activationcode_active" INTEGER DEFAULT 0,
  "is_active" INTEGER DEFAULT 0,
  "chat_kind_id" INTEGER DEFAULT 0,
  "online_status" INTEGER DEFAULT 0,
  "chat_type_id" INTEGER DEFAULT 0,
  "is_active_default" INTEGER DEFAULT 0,
  "individuelles_angebot" INTEGER DEFAULT 0,
  "chapter_group_id" INTEGER DEFAULT 0,
  "time_start" TEXT,
  "group_dynamic_id" INTEGER
);

CREATE TABLE "chapter_groups" (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "next_chapter_id" INTEGER
);

CREATE TABLE "chapter_group_dynamic" (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "next_chapter_id" INTEGER
);

CREATE TABLE "chat_types" (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "beobachtung_type" TEXT,
  "sort" INTEGER DEFAULT 0,
  "name" TEXT DEFAULT '0',
  "username_left" TEXT DEFAULT '0',
  "atlas" TEXT,
  "active" INTEGER,
  "default_type" INTEGER,
  "payload" TEXT,
  "username_right" TEXT,
  "is_available" INTEGER DEFAULT 0,
  "relationship" INTEGER DEFAULT 0,
  "description" TEXT,
  "securechat" INTEGER DEFAULT 0,
  "avatar" TEXT,
  "avatar_default" TEXT DEFAULT '',
  "chatlist_show" INTEGER DEFAULT 0,
  "online_status" INTEGER DEFAULT 0,
  "online_status_default" INTEGER DEFAULT 0,
  "offline_text" TEXT,
  "online_status_list" INTEGER DEFAULT 0,
  "active_default" INTEGER DEFAULT 0,
  "relationship_default" INTEGER DEFAULT 0,
  "online_status_list_default" INTEGER DEFAULT 0,
  "offline_text_default" TEXT,
  "gallery_group_id" INTEGER DEFAULT 0,
  "gallery_unlocked" INTEGER DEFAULT 0,
  "like_1" TEXT,
  "like_2" TEXT,
  "like_3" TEXT,
  "like_4" TEXT,
  "like_5" TEXT,
  "has_like" INTEGER DEFAULT 0,
  "is_groupchat" INTEGER DEFAULT 0,
  "note" TEXT,
  "color_groupchat" TEXT,
  "note_default" TEXT,
  "is_beobachtung" INTEGER DEFAULT 0,
  "show_immediately" INTEGER DEFAULT 0,
  "groupchat_title" TEXT
);

CREATE TABLE "chat_kinds" (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "username_left" TEXT,
  "username_right" TEXT,
  "text_id" TEXT
);

CREATE TABLE "variables" (
  "id" INTEGER NOT NULL UNIQUE PRIMARY KEY AUTOINCREMENT,
  "type" TEXT,
  "name" TEXT,
  "value" TEXT,
  "value_default" TEXT,
  "keep_on_restart" INTEGER DEFAULT 0
);

CREATE TABLE "tutorials" (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "kind" TEXT,
  "status" INTEGER DEFAULT 0
);

CREATE TABLE "usernamesounds" (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "filename" TEXT,
  "usernames" TEXT
);

CREATE TABLE "phonecalls" (
  "filename" TEXT,
  "text_id" TEXT,
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "has_clicked" INTEGER DEFAULT 0
);

CREATE TABLE "episodesettings" (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "language" TEXT,
  "episode_1_active" INTEGER,
  "episode_2_active" INTEGER,
  "episode_3_active" INTEGER,
  "episode_4_active" INTEGER,
  "episode_5_active" INTEGER,
  "episode_1_start" TEXT,
  "episode_2_start" TEXT,
  "episode_3_start" TEXT,
  "episode_4_start" TEXT,
  "episode_5_start" TEXT,
  "store_ios" TEXT,
  "store_android" TEXT,
  "link_fb" TEXT,
  "link_insta" TEXT,
  "link_tiktok" TEXT,
  "link_forum" TEXT
);

-- Settings: exactly one row

CREATE TABLE "settings" (
  "id" INTEGER NOT NULL DEFAULT 0 UNIQUE PRIMARY KEY AUTOINCREMENT,
  "app_id" TEXT,
  "version" INTEGER,
  "version_initial" INTEGER DEFAULT 0,
  "abtest_id" INTEGER DEFAULT -1,
  "appupdate_id" INTEGER DEFAULT 0,
  "push_id" TEXT,
  "push_auth" TEXT,
  "app_init" INTEGER,
  "localtime" INTEGER DEFAULT 0,
  "language" TEXT,
  "language_choices" TEXT,
  "username" TEXT,
  "genderchoice" INTEGER DEFAULT 0,
  "node_sort" INTEGER DEFAULT 0,
  "node_time" TEXT,
  "current_day" INTEGER DEFAULT 1,
  "current_chatkind" INTEGER DEFAULT 0,
  "activationcode" TEXT,
  "activationcode_call" TEXT,
  "skip_delays" INTEGER DEFAULT 0,
  "puzzleriddle" TEXT,
  "dicegame_active" INTEGER DEFAULT 0,
  "dicegame_playerpos" INTEGER DEFAULT 1,
  "moerder_tipp_costs_4" INTEGER DEFAULT 0,
  "moerder_tipp_costs_5" INTEGER DEFAULT 0,
  "moerder_tipp_costs_6" INTEGER DEFAULT 0,
  "moerder_tipp_current" TEXT DEFAULT '',
  "moerder_choice_active" INTEGER DEFAULT 0,
  "moerder_choice_latest" INTEGER DEFAULT 0,
  "sound" INTEGER DEFAULT 0,
  "music" INTEGER DEFAULT 0,
  "bgsound" TEXT,
  "writingspeed" TEXT DEFAULT 'normal',
  "answerstyle" TEXT,
  "colorblind" INTEGER DEFAULT 0,
  "phonecall_speaker" INTEGER DEFAULT 1,
  "currency" INTEGER DEFAULT 0,
  "premium_currency_init" INTEGER DEFAULT 0,
  "lifes" INTEGER DEFAULT 0,
  "lifes_max" INTEGER DEFAULT 0,
  "lifes_cd" INTEGER DEFAULT 0,
  "game_playing" INTEGER DEFAULT 0,
  "minigame_latestresult" TEXT,
  "minigame_videohint" INTEGER DEFAULT 0,
  "turns_buy_amount" INTEGER DEFAULT 0,
  "turns_buy_price" INTEGER DEFAULT 0,
  "block_unlock_cost" INTEGER DEFAULT 0,
  "bonusturns_active" INTEGER DEFAULT 1,
  "bonusturns_amount" INTEGER DEFAULT 0,
  "turns_adview" INTEGER DEFAULT 0,
  "turns_adview_limit" INTEGER DEFAULT 0,
  "win_doublerewards_new" INTEGER DEFAULT 0,
  "minigames_harder" INTEGER DEFAULT 0,
  "share_heart_reward" INTEGER DEFAULT 0,
  "share_heart_whatsapp_reward" INTEGER DEFAULT 0,
  "share_heart_finished" INTEGER DEFAULT 0,
  "share_heart_whatsapp_finished" INTEGER DEFAULT 0,
  "ads_vungle_active" INTEGER DEFAULT 0,
  "ads_adcolony_active" INTEGER DEFAULT 0,
  "ads_admob_active" INTEGER DEFAULT 1,
  "ads_ironsource_active" INTEGER DEFAULT 1,
  "ads_time_between" INTEGER DEFAULT 0,
  "latest_ad" INTEGER DEFAULT 0,
  "latest_adtype" TEXT,
  "interstitial_timeout" INTEGER NOT NULL DEFAULT 0,
  "ad_double_rewards" INTEGER DEFAULT 0,
  "ad_blockunlock" INTEGER DEFAULT 0,
  "ad_starunlock" INTEGER DEFAULT 0,
  "ad_duze" INTEGER DEFAULT 0,
  "ad_duze_limit" INTEGER DEFAULT 0,
  "ad_duze_count" INTEGER DEFAULT 0,
  "ad_duze_latest" TEXT DEFAULT '',
  "ad_duze_noad" INTEGER NOT NULL DEFAULT 0,
  "bannerads_active" INTEGER NOT NULL DEFAULT 0,
  "bannerads_position_y" TEXT DEFAULT '',
  "bannerads_node_first" TEXT DEFAULT '',
  "bannerads_node_interval" TEXT DEFAULT '',
  "bannerads_node_count" INTEGER NOT NULL DEFAULT 0,
  "bannerads_start_reached" INTEGER NOT NULL DEFAULT 0,
  "adunit_ios" TEXT,
  "adunit_android" TEXT,
  "adunit_banner_ios" TEXT,
  "adunit_banner_android" TEXT,
  "ask_idfa" INTEGER NOT NULL DEFAULT 0,
  "idfa_result" INTEGER DEFAULT 0,
  "timeout_settings" INTEGER DEFAULT 300,
  "timeout_lifecd" INTEGER DEFAULT 60,
  "backgroundload" INTEGER DEFAULT 1,
  "bgloadsortpreload" INTEGER DEFAULT 0,
  "stats_backgroundloads" INTEGER DEFAULT 0,
  "testerlink_url" TEXT,
  "testerlink_headline" TEXT,
  "testerlink_text" TEXT,
  "testerlink_desc" TEXT
);

-- Texts and themes

CREATE TABLE "texts" (
  "id" INTEGER NOT NULL UNIQUE PRIMARY KEY AUTOINCREMENT,
  "identifier" TEXT,
  "language" TEXT,
  "text" TEXT,
  "gender" TEXT,
  "modified" TEXT
);

CREATE TABLE "themes" (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "name" TEXT,
  "description" TEXT,
  "code" TEXT,
  "sort" INTEGER,
  "is_active" INTEGER,
  "is_default" INTEGER,
  "filename" TEXT NULL DEFAULT '',
  "available" INTEGER DEFAULT 0,
  "showinlist" INTEGER DEFAULT 0
);

-- Contacts' collections and downloads

CREATE TABLE "media" (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "kind" TEXT,
  "text_id" INTEGER DEFAULT 0,
  "filename" TEXT,
  "chat_type_id" INTEGER DEFAULT 0,
  "name_anruf" TEXT,
  "avatar_anruf" TEXT,
  "read" INTEGER DEFAULT 0,
  "filename_preview" TEXT DEFAULT '',
  "showinprofile" INTEGER DEFAULT 0,
  "avatar_name" TEXT DEFAULT '',
  "text_identifier" TEXT DEFAULT '',
  "title_identifier" TEXT DEFAULT '',
  "background" TEXT DEFAULT ''
);

CREATE TABLE "notes" (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "text_id" TEXT,
  "chat_type_id" INTEGER,
  "filename" TEXT,
  "read" INTEGER DEFAULT 0,
  "text_smiley" TEXT,
  "text_smileycount" TEXT
);

CREATE TABLE "links" (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "text_id" TEXT,
  "chat_type_id" INTEGER,
  "link_url" TEXT,
  "read" INTEGER DEFAULT 0,
  "text_smiley" TEXT,
  "text_smileycount" TEXT
);

CREATE TABLE "galleries" (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "gallery_group_id" INTEGER,
  "description" TEXT,
  "is_unlocked" INTEGER DEFAULT 0,
  "filepath" TEXT,
  "filename" TEXT,
  "is_available" INTEGER DEFAULT 0,
  "is_unlocked_default" INTEGER DEFAULT 0,
  "is_available_default" INTEGER DEFAULT 0,
  "title" TEXT,
  "sort" INTEGER DEFAULT 0,
  "status" TEXT,
  "loadtries" INTEGER DEFAULT 0,
  "filetype" TEXT,
  "filesize" TEXT,
  "lang" TEXT DEFAULT 'default',
  "gallery_id" INTEGER,
  "filename_preview" TEXT,
  "status_preview" TEXT,
  "loadtries_preview" TEXT
);

CREATE TABLE "backgroundloads" (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "day" INTEGER,
  "sort" INTEGER DEFAULT 0,
  "filetype" TEXT,
  "filename" TEXT,
  "filesize" TEXT,
  "status" TEXT,
  "translated" INTEGER DEFAULT 0,
  "init" INTEGER DEFAULT 0,
  "lang" TEXT,
  "loadtries" INTEGER DEFAULT 0,
  "gender" TEXT,
  "languages" TEXT
);

CREATE TABLE "diarynotes" (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "headline" TEXT,
  "text" TEXT,
  "read" INTEGER,
  "sort" INTEGER
);

CREATE TABLE "reflinks" (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "filepath" TEXT,
  "filename" TEXT,
  "url" TEXT,
  "title_token" TEXT,
  "text_token" TEXT,
  "status" TEXT,
  "loadtries" INTEGER NOT NULL DEFAULT 0,
  "sort" INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE "logs" (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "log_entry" TEXT,
  "created" TEXT,
  "sort" INTEGER
);

-- Minigame

CREATE TABLE "gamelevels" (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "category_id" INTEGER,
  "turns_max" TEXT,
  "stars_needed" INTEGER,
  "stars_max" INTEGER,
  "playingfield" TEXT,
  "colors" TEXT,
  "goals" TEXT,
  "blocks" TEXT,
  "stars_earned" INTEGER DEFAULT 0,
  "extrablocks" TEXT,
  "sort" INTEGER DEFAULT 0,
  "stars_pct" TEXT,
  "boost_activation" TEXT,
  "tresor_rewards" TEXT,
  "popup_image" TEXT,
  "popup_content" TEXT,
  "popup_shown" INTEGER DEFAULT 0,
  "unlock_tries" INTEGER DEFAULT 0,
  "bonusturns" INTEGER DEFAULT 0,
  "bonusturns_count" INTEGER DEFAULT 0,
  "difficulty" TEXT,
  "bonus_chance" TEXT,
  "colorshift_amount" INTEGER,
  "playingfield2" TEXT,
  "playingfield3" TEXT,
  "extrablocks2" TEXT,
  "extrablocks3" TEXT,
  "bombrandom_turn" INTEGER,
  "bombrandom_limit" INTEGER,
  "bombrandom_definition" INTEGER,
  "bombrandom_turnstart" INTEGER,
  "showhints" INTEGER DEFAULT 0,
  "anker_turnlimit" INTEGER DEFAULT 0,
  "anker_spawnlimit" INTEGER DEFAULT 0,
  "wildcard_turnlimit" INTEGER DEFAULT 0,
  "wildcard_spawnlimit" INTEGER DEFAULT 0,
  "wildcard_startrng" INTEGER DEFAULT 0,
  "anker_collimit" TEXT,
  "playingfield_current" TEXT
);

CREATE TABLE "gamecategories" (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "name" TEXT,
  "type" TEXT,
  "goal" INTEGER DEFAULT 0,
  "active" INTEGER DEFAULT 0,
  "unlocked" INTEGER DEFAULT 0,
  "cost_skip" TEXT,
  "reward_end_value" TEXT,
  "reward_end_type" TEXT,
  "reward_received" INTEGER DEFAULT 0,
  "boost_activation" TEXT,
  "cost_skip_default" TEXT,
  "node_id" INTEGER DEFAULT 0,
  "earnbics_node_id" INTEGER NULL DEFAULT 0
);

CREATE TABLE "gameboosts" (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "type" TEXT,
  "amount" INTEGER DEFAULT 0
);

-- Economy

CREATE TABLE "adunits" (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "adunit" TEXT,
  "type" TEXT
);

CREATE TABLE "iaps_lifes" (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "name" TEXT,
  "identifier" TEXT,
  "price" INTEGER DEFAULT 0,
  "icon" TEXT,
  "sort" INTEGER DEFAULT 0,
  "quantity" INTEGER DEFAULT 0,
  "kind" TEXT
);

-- Other

CREATE TABLE "push_texts" (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "title_token" TEXT,
  "text_token" TEXT,
  "gamecategory_id" INTEGER DEFAULT 0,
  "target_time" TEXT,
  "time_intervall" TEXT
);
