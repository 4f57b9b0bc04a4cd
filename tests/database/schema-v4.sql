-- roundness: the factory's database, schema version 4, as the program made it before each station had a role of its own.
CREATE TABLE roundness_schema (
    version integer NOT NULL,
    database_uuid uuid NOT NULL DEFAULT gen_random_uuid(),
    created timestamptz NOT NULL DEFAULT now()
);
INSERT INTO roundness_schema (version) VALUES (4);

-- A station under each name it has sent with.
CREATE TABLE stations (
    station_uuid uuid NOT NULL,
    name text NOT NULL,
    registered timestamptz NOT NULL DEFAULT now(),
    PRIMARY KEY (station_uuid, name)
);

-- One row per row of stages.csv (and stages-2.csv ...), named by its key: stage, started.
CREATE TABLE stages (
    station_uuid uuid NOT NULL,
    file text COLLATE "C" NOT NULL,
    line bigint NOT NULL,
    file_number integer GENERATED ALWAYS AS (coalesce(substring(file from '-([0-9]+)[.]csv$')::integer, 1)) STORED,
    stage integer NOT NULL,
    first_part bigint NOT NULL,
    started timestamptz NOT NULL,
    reason text NOT NULL,
    row_hash uuid NOT NULL
);
CREATE UNIQUE INDEX stages_key ON stages (station_uuid, stage, started);
CREATE UNIQUE INDEX stages_row ON stages (station_uuid, row_hash);

-- One row per row of stage-limits.csv (and stage-limits-2.csv ...), named by its key: stage, characteristic, computed.
CREATE TABLE stage_limits (
    station_uuid uuid NOT NULL,
    file text COLLATE "C" NOT NULL,
    line bigint NOT NULL,
    file_number integer GENERATED ALWAYS AS (coalesce(substring(file from '-([0-9]+)[.]csv$')::integer, 1)) STORED,
    stage integer NOT NULL,
    characteristic text NOT NULL,
    status text NOT NULL,
    method text NOT NULL,
    base_first_part bigint NOT NULL,
    base_last_part bigint NOT NULL,
    base_parts integer NOT NULL,
    cl_mm numeric NOT NULL,
    ucl_mm numeric NOT NULL,
    lcl_mm numeric,
    mr_bar_mm numeric NOT NULL,
    mr_ucl_mm numeric NOT NULL,
    sigma_within_mm numeric NOT NULL,
    computed timestamptz NOT NULL,
    row_hash uuid NOT NULL
);
CREATE UNIQUE INDEX stage_limits_key ON stage_limits (station_uuid, stage, characteristic, computed);
CREATE UNIQUE INDEX stage_limits_row ON stage_limits (station_uuid, row_hash);

-- One row per row of changes.csv (and changes-2.csv ...), named by its key: time, what, md5(old), md5(new).
CREATE TABLE changes (
    station_uuid uuid NOT NULL,
    file text COLLATE "C" NOT NULL,
    line bigint NOT NULL,
    file_number integer GENERATED ALWAYS AS (coalesce(substring(file from '-([0-9]+)[.]csv$')::integer, 1)) STORED,
    time timestamptz NOT NULL,
    operator text NOT NULL,
    what text NOT NULL,
    old text NOT NULL,
    new text NOT NULL,
    reason text NOT NULL,
    program_version text NOT NULL,
    row_hash uuid NOT NULL
);
CREATE UNIQUE INDEX changes_key ON changes (station_uuid, time, what, md5(old), md5(new));
CREATE UNIQUE INDEX changes_row ON changes (station_uuid, row_hash);
CREATE INDEX changes_by_time ON changes (time);

-- One row per row of parts.csv (and parts-2.csv ...), named by its key: part, coalesce(started, '-infinity'), revision.
CREATE TABLE parts (
    station_uuid uuid NOT NULL,
    file text COLLATE "C" NOT NULL,
    line bigint NOT NULL,
    file_number integer GENERATED ALWAYS AS (coalesce(substring(file from '-([0-9]+)[.]csv$')::integer, 1)) STORED,
    part bigint NOT NULL,
    id text NOT NULL,
    started timestamptz,
    finished timestamptz,
    device text NOT NULL,
    samples integer NOT NULL,
    complete boolean NOT NULL,
    max_radius_mm numeric,
    min_radius_mm numeric,
    avg_radius_mm numeric,
    roundness_mm numeric,
    tolerance_mm numeric,
    verdict text NOT NULL,
    d01 numeric,
    d02 numeric,
    d03 numeric,
    d04 numeric,
    d05 numeric,
    d06 numeric,
    d07 numeric,
    d08 numeric,
    d09 numeric,
    d10 numeric,
    d11 numeric,
    d12 numeric,
    d13 numeric,
    d14 numeric,
    d15 numeric,
    d16 numeric,
    d17 numeric,
    d18 numeric,
    d19 numeric,
    d20 numeric,
    d21 numeric,
    d22 numeric,
    d23 numeric,
    d24 numeric,
    d25 numeric,
    d26 numeric,
    d27 numeric,
    d28 numeric,
    d29 numeric,
    d30 numeric,
    ovality_mm numeric,
    dominant_upr integer,
    revision integer NOT NULL,
    size_min_mm numeric,
    size_max_mm numeric,
    reasons text NOT NULL,
    signals text NOT NULL,
    operator text NOT NULL,
    program_version text NOT NULL,
    gauge text NOT NULL,
    row_hash uuid NOT NULL
);
CREATE UNIQUE INDEX parts_key ON parts (station_uuid, part, coalesce(started, '-infinity'), revision);
CREATE UNIQUE INDEX parts_row ON parts (station_uuid, row_hash);
CREATE INDEX parts_by_part ON parts (station_uuid, part, revision);
CREATE INDEX parts_by_finished ON parts (finished);

-- One row per row of readings.csv (and readings-2.csv ...), named by its key: part, time, coalesce(sample, 0), status, md5(text).
CREATE TABLE readings (
    station_uuid uuid NOT NULL,
    file text COLLATE "C" NOT NULL,
    line bigint NOT NULL,
    file_number integer GENERATED ALWAYS AS (coalesce(substring(file from '-([0-9]+)[.]csv$')::integer, 1)) STORED,
    part bigint NOT NULL,
    time timestamptz NOT NULL,
    sample integer,
    angle_deg integer,
    text text NOT NULL,
    diameter_mm numeric,
    status text NOT NULL,
    message text NOT NULL,
    row_hash uuid NOT NULL
);
CREATE UNIQUE INDEX readings_key ON readings (station_uuid, part, time, coalesce(sample, 0), status, md5(text));
CREATE UNIQUE INDEX readings_row ON readings (station_uuid, row_hash);

-- One row per row of studies/study-1.csv (and studies/study-2.csv ...), named by its key: file, line.
CREATE TABLE study_rows (
    station_uuid uuid NOT NULL,
    file text COLLATE "C" NOT NULL,
    line bigint NOT NULL,
    file_number integer GENERATED ALWAYS AS (coalesce(substring(file from '-([0-9]+)[.]csv$')::integer, 1)) STORED,
    record text NOT NULL,
    time timestamptz NOT NULL,
    study bigint NOT NULL,
    type integer,
    part text NOT NULL,
    operator text NOT NULL,
    trial integer NOT NULL,
    diameter_mm numeric,
    roundness_mm numeric,
    digits text NOT NULL,
    reference_diameter_mm numeric,
    reference_roundness_mm numeric,
    tolerance_diameter_mm numeric,
    tolerance_roundness_mm numeric,
    alpha numeric,
    plan text NOT NULL,
    row_hash uuid NOT NULL
);
CREATE UNIQUE INDEX study_rows_key ON study_rows (station_uuid, file, line);
CREATE UNIQUE INDEX study_rows_row ON study_rows (station_uuid, row_hash);
CREATE INDEX study_rows_by_study ON study_rows (station_uuid, study, line);

-- Each one's latest row of stages the one written last.
CREATE VIEW stages_latest AS
SELECT DISTINCT ON (station_uuid, stage) station_uuid, file, line, file_number, stage, first_part, started, reason
FROM stages
ORDER BY station_uuid, stage, file_number DESC, line DESC;
-- Each one's latest row of stage_limits the one written last.
CREATE VIEW stage_limits_latest AS
SELECT DISTINCT ON (station_uuid, stage, characteristic) station_uuid, file, line, file_number, stage, characteristic, status, method, base_first_part, base_last_part, base_parts, cl_mm, ucl_mm, lcl_mm, mr_bar_mm, mr_ucl_mm, sigma_within_mm, computed
FROM stage_limits
ORDER BY station_uuid, stage, characteristic, file_number DESC, line DESC;
-- Each one's latest row of parts: the highest revision, on a tie the one written last.
CREATE VIEW parts_latest AS
SELECT p.station_uuid, p.file, p.line, p.file_number, p.part, p.id, p.started, p.finished, p.device, p.samples, p.complete, p.max_radius_mm, p.min_radius_mm, p.avg_radius_mm, p.roundness_mm, p.tolerance_mm, p.verdict, p.d01, p.d02, p.d03, p.d04, p.d05, p.d06, p.d07, p.d08, p.d09, p.d10, p.d11, p.d12, p.d13, p.d14, p.d15, p.d16, p.d17, p.d18, p.d19, p.d20, p.d21, p.d22, p.d23, p.d24, p.d25, p.d26, p.d27, p.d28, p.d29, p.d30, p.ovality_mm, p.dominant_upr, p.revision, p.size_min_mm, p.size_max_mm, p.reasons, p.signals, p.operator, p.program_version, p.gauge
FROM parts p
WHERE NOT EXISTS (SELECT 1 FROM parts q WHERE q.station_uuid = p.station_uuid AND q.part = p.part AND coalesce(q.started, '-infinity') = coalesce(p.started, '-infinity') AND (q.revision > p.revision OR (q.revision = p.revision AND (q.file_number, q.line) > (p.file_number, p.line))));
-- The rows of study_rows with record 'trial' that no later 'discard' of the same study, part, operator, trial took back.
CREATE VIEW study_trials AS
SELECT station_uuid, file, line, file_number, record, time, study, type, part, operator, trial, diameter_mm, roundness_mm, digits, reference_diameter_mm, reference_roundness_mm, tolerance_diameter_mm, tolerance_roundness_mm, alpha, plan
FROM (
    SELECT *, min(level) OVER (PARTITION BY station_uuid, study, part, operator, trial ORDER BY file_number, line ROWS BETWEEN 1 FOLLOWING AND UNBOUNDED FOLLOWING) AS lowest_after
    FROM (
        SELECT *, sum(CASE WHEN record = 'trial' THEN 1 ELSE -1 END) OVER (PARTITION BY station_uuid, study, part, operator, trial ORDER BY file_number, line) AS level
        FROM study_rows
        WHERE record IN ('trial', 'discard')
    ) counted
) ordered
WHERE record = 'trial' AND (lowest_after IS NULL OR lowest_after >= level);
-- Each station under the name it sent with last.
CREATE VIEW stations_latest AS
SELECT DISTINCT ON (station_uuid) station_uuid, name, registered
FROM stations
ORDER BY station_uuid, registered DESC;
